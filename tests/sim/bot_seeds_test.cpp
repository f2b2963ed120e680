// `vaultkeeper-sim bot --seeds A-B --jobs J` plays each seed as its own game, side by side, and
// each gives the result it gives alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/json.h"
#include "sim/bot/bot_seeds.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// Runs the bot command over a range of seeds and checks that the written summary agrees with the
// reports for each seed, then replays one seed alone to show that its state hash is the same.
// Reports are read back with ReadJson and hashes are cut from the printed output with HashLine.
// The other tests cover bad usage, which must leave nothing on disk, and the choice of how many
// games to run at once.
Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Exceptions are turned off, so a missing or broken file gives a discarded value; callers
    // check is_object before they use it.
    return Json::parse(text.str(), nullptr, false);
}

std::string HashLine(const std::string& out) {
    const std::string key = "state hash: ";
    const std::size_t at = out.find(key);
    // Takes the 16 characters after the key, or an empty string if the program printed no hash.
    return at == std::string::npos ? std::string() : out.substr(at + key.size(), 16);
}

TEST(BotSeeds, EachSeedPlaysAsItWouldAloneWithAReportEachAndASummary) {
    TempDir dir;
    const auto out = dir / "runs";
    const ProgramRun run = RunSimProgram(
        {"bot", "--seeds", "4-6", "--jobs", "3", "--days", "1", "--hash", "--out", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const Json summary = ReadJson(out / "summary.json");
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary["played"], 3);
    EXPECT_EQ(summary["failed"], 0);
    ASSERT_EQ(summary["seeds"].size(), 3u);
    double game = 0.0;
    for (int i = 0; i < 3; ++i) {
        // The range includes both ends and the summary lists it in seed order, even though the
        // three games run side by side.
        const Json& s = summary["seeds"][static_cast<std::size_t>(i)];
        const int seed = 4 + i;
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_EQ(s["seed"], seed);
        EXPECT_TRUE(s["ok"].get<bool>());
        const Json report = ReadJson(out / ("seed-" + std::to_string(seed) + ".json"));
        ASSERT_TRUE(report.is_object());
        EXPECT_EQ(report["seed"], seed);
        EXPECT_EQ(report["days"].size(), 1u);
        EXPECT_EQ(s["hash"], report["hash"]);
        game += report["gameSeconds"].get<double>();
        EXPECT_NE(run.out.find("seed " + std::to_string(seed) + ": 1 days"), std::string::npos);
    }
    // The summary's total must equal the sum of the separate reports, added here in the same
    // order.
    EXPECT_DOUBLE_EQ(summary["gameSeconds"].get<double>(), game);
    EXPECT_GT(summary["aggregateSpeedup"].get<double>(), 0.0);
    // Processor time is each game's own, summed; a day of play takes some.
    double cpu = 0.0;
    for (const Json& s : summary["seeds"]) {
        EXPECT_GT(s["processCpuSeconds"].get<double>(), 0.01);
        cpu += s["processCpuSeconds"].get<double>();
    }
    EXPECT_DOUBLE_EQ(summary["cpuSeconds"].get<double>(), cpu);
    // The ratio is total game time over total processor time, not an average of each game's own
    // ratio.
    EXPECT_DOUBLE_EQ(summary["gameSecondsPerCpuSecond"].get<double>(), game / cpu);
    // Seeds differ, and side by side each is the game it is alone.
    EXPECT_NE(summary["seeds"][0]["hash"], summary["seeds"][1]["hash"]);
    const ProgramRun alone = RunSimProgram({"bot", "--seed", "5", "--days", "1", "--hash"});
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    // Index 1 is seed 5, the second of 4 to 6, which has just been played alone.
    EXPECT_EQ(HashLine(alone.out), summary["seeds"][1]["hash"].get<std::string>());
    // Its crowd shared over three threads, a game is still the same game.
    const ProgramRun threaded =
        RunSimProgram({"bot", "--seed", "5", "--days", "1", "--hash", "--crowd-threads", "3"});
    ASSERT_EQ(threaded.exitCode, 0) << threaded.err;
    // Sharing the crowd over threads may change the speed but not the state the game ends in.
    EXPECT_EQ(HashLine(threaded.out), HashLine(alone.out));
}

TEST(BotSeeds, BadUsageIsRefusedBeforeAnyGameStarts) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // A lone -3 has no first number, so it counts as a malformed range and not as a negative seed.
    // Options meant for one game are refused together with --seeds, and --jobs is refused without
    // it.
    const std::vector<Case> cases = {
        {{"--seeds", "6-2"}, "--seeds must run upwards"},
        {{"--seeds", "1-x"}, "--seeds must be A-B"},
        {{"--seeds", "-3"}, "--seeds must be A-B"},
        {{"--seeds", "1-2", "--jobs", "0"}, "--jobs must be a whole number from 1 to 256"},
        {{"--seeds", "1-2", "--seed", "3"}, "--seed is for one game"},
        {{"--seeds", "1-2", "--save", "x.sqlite3"}, "--save is for one game"},
        {{"--seeds", "1-2", "--days", "0"}, "--days must be a whole number"},
        {{"--jobs", "2"}, "--jobs goes with --seeds"},
        {{"--seeds", "1-2", "--crowd-threads", "0"},
         "--crowd-threads must be a whole number from 1 to 64, got \"0\""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The output directory is named but not created, so its absence afterwards shows that the
        // program stopped before writing.
        std::vector<std::string> args = {"bot", "--out", (dir / "runs").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = RunSimProgram(args);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "runs")) << "nothing written";
    }
}

// Without --jobs: whole rounds over the cores, each a little over them rather than a last
// round that leaves most idle; never more games at once than seeds.
TEST(BotSeeds, DefaultJobsFillWholeRoundsOfTheCores) {
    struct Case {
        std::uint64_t seeds;
        int cpus;
        int jobs;
    };
    // The expected values follow from seeds over cores, rounded down, as the number of rounds,
    // then seeds over rounds, rounded up. 24 on 11 makes 2 rounds of 12, while 21 on 11 is a
    // single round of 21. Zero cores count as one, zero seeds still give one job, and 1000 on 500
    // would be 500 but stops at 256, the limit --jobs has too.
    for (const Case c :
         {Case{24, 11, 12}, Case{22, 11, 11}, Case{23, 11, 12}, Case{3, 11, 3}, Case{11, 11, 11},
          Case{12, 11, 12}, Case{21, 11, 21}, Case{100, 11, 12}, Case{1, 1, 1}, Case{5, 0, 1},
          Case{0, 4, 1}, Case{100000, 1, 1}, Case{1000, 500, 256}}) {
        SCOPED_TRACE(std::to_string(c.seeds) + " seeds on " + std::to_string(c.cpus) + " cores");
        EXPECT_EQ(DefaultSeedJobs(c.seeds, c.cpus), c.jobs);
    }
    // The real count depends on the machine, so only its lower bound can be checked.
    EXPECT_GE(UsableCpus(), 1);
}

}  // namespace
}  // namespace vk
