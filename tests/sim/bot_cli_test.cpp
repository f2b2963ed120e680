// `vaultkeeper-sim bot` refuses bad usage before it opens a save or starts the bank.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// Runs the simulator's bot command as a separate program and checks the exit code, the error text
// and that no save file appears. Each row of kUsages holds extra arguments and a piece of the
// expected message; the fixture adds them after a valid --save path in a fresh directory. The last
// test checks that the help text names the options.
struct Usage {
    std::vector<std::string> args;
    const char* says;
};

class BotUsage : public ::testing::TestWithParam<Usage> {};

TEST_P(BotUsage, IsRefusedWithExitTwoAndNoSave) {
    TempDir dir;
    const auto save = dir / "never.sqlite3";
    std::vector<std::string> args = {"bot", "--save", save.string()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ProgramRun run = RunSimProgram(args);
    EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    // A substring search, so a row may give just the start of a message.
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(save));
}

// 0, 1001 and 65 sit just outside the allowed ranges, so moving a limit means changing its row.
const Usage kUsages[] = {
    {{"--days", "0"}, "--days must be a whole number from 1 to 1000, got \"0\""},
    {{"--days", "2.5"}, "--days must be a whole number"},
    {{"--days", "many"}, "--days must be a whole number"},
    {{"--days", "1001"}, "--days must be a whole number"},
    {{"--seed", "-3"}, "--seed must be a whole number"},
    {{"--fast"}, "unknown option --fast"},
    {{"--crowd-threads", "65"}, "--crowd-threads must be a whole number from 1 to 64"},
    {{"--crowd-threads", "1.5"}, "--crowd-threads must be a whole number"},
    {{"--days"}, "--days needs a value"},
    {{"today"}, "unexpected argument \"today\""},
};

void PrintTo(const Usage& u, std::ostream* os) {
    for (const auto& a : u.args) *os << a << ' ';
}

// GoogleTest requires unique, alphanumeric names. The index makes them unique and other characters
// are dropped: the second row becomes case1days25.
INSTANTIATE_TEST_SUITE_P(Bad, BotUsage, ::testing::ValuesIn(kUsages),
                         [](const ::testing::TestParamInfo<Usage>& p) {
                             std::string name = "case" + std::to_string(p.index);
                             for (const auto& a : p.param.args) {
                                 for (char c : a) {
                                     // The cast matters because isalnum is undefined for negative
                                     // char values.
                                     if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                                 }
                             }
                             return name;
                         });

TEST(BotHelp, ListsItsOptions) {
    const ProgramRun run = RunSimProgram({"bot", "--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option :
         {"--days", "--seed", "--save", "--report", "--plot", "--invariants"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    // The program's own help names the command too.
    EXPECT_NE(RunSimProgram({"--help"}).out.find("bot [--days N]"), std::string::npos);
}

}  // namespace
}  // namespace vk
