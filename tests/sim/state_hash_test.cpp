// The recorded state hashes of a default run and a bot's days. They change only in a commit
// that says why the game's behaviour changed; a change meant to keep behaviour keeps them.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/json.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

constexpr const char* kRunHash = "1a09bf4829b19c27";
constexpr const char* kBotDayHashes[] = {"25ca1eebd1574770", "f9ece99f786b0642",
                                         "241d7764d27ca269"};
constexpr const char* kBotEndHash = "241d7764d27ca269";

std::string HashLine(const std::string& out) {
    const std::string tag = "state hash: ";
    const auto at = out.find(tag);
    if (at == std::string::npos) return {};
    return out.substr(at + tag.size(), 16);
}

TEST(RecordedStateHash, TenMinutesOfTheDefaultRun) {
    TempDir dir;
    const ProgramRun run = RunSimProgram({"run", "--seconds", "600", "--seed", "1", "--quiet",
                                          "--hash", "--save", (dir / "run.sqlite3").string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(HashLine(run.out), kRunHash) << run.out;
}

TEST(RecordedStateHash, ThreeBotDays) {
    TempDir dir;
    const auto report = dir / "report.json";
    const ProgramRun run =
        RunSimProgram({"bot", "--days", "3", "--seed", "7", "--hash", "--report", report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(HashLine(run.out), kBotEndHash) << run.out;
    // Every front customer the bot taps at a desk is reachable: no panel or widget is over it.
    EXPECT_EQ(run.out.find("the touch lands on the interface"), std::string::npos) << run.out;
    for (const char* day : kBotDayHashes) {
        EXPECT_NE(run.out.find(std::string(", hash ") + day + "\n"), std::string::npos)
            << day << " missing from\n"
            << run.out;
    }
    const Json doc = Json::parse(ReadTextFile(report));
    EXPECT_EQ(doc.at("hash"), kBotEndHash);
    ASSERT_EQ(doc.at("days").size(), std::size(kBotDayHashes));
    for (std::size_t i = 0; i < std::size(kBotDayHashes); ++i) {
        EXPECT_EQ(doc.at("days")[i].at("hash"), kBotDayHashes[i]) << "day " << i + 1;
    }
}

TEST(RecordedStateHash, IsLeftOutUnlessAskedFor) {
    TempDir dir;
    const auto report = dir / "report.json";
    const ProgramRun run =
        RunSimProgram({"bot", "--days", "1", "--seed", "7", "--report", report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("hash"), std::string::npos) << run.out;
    const Json doc = Json::parse(ReadTextFile(report));
    EXPECT_FALSE(doc.contains("hash"));
    EXPECT_FALSE(doc.at("days")[0].contains("hash"));
}

}  // namespace
}  // namespace vk
