// `--invariants` on the simulator's runs: a clean run passes, a broken rule stops it with the
// frame, the rule and the values, exit 1.

#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

TEST(InvariantsOption, ARunWithCustomersHoldsEveryRule) {
    TempDir dir;
    const std::string save = (dir / "bank.sqlite3").string();
    // Past the onboarding with the ticket machine bought: the bank opens and customers queue.
    for (const char* key : {"num 21", "Ticket 1", "StartAmount 1"}) {
        const std::string k(key);
        const ProgramRun set = RunSimProgram(
            {"save", "set", save, k.substr(0, k.find(' ')), "int", k.substr(k.find(' ') + 1)});
        ASSERT_EQ(set.exitCode, 0) << set.err;
    }
    const ProgramRun run =
        RunSimProgram({"run", "--seconds", "40", "--save", save, "--invariants", "--quiet"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "run finished: scene MainScene, 2400 frames")) << run.out;
}

TEST(InvariantsOption, AScenarioThatWritesADrawerBehindItsBackFails) {
    TempDir dir;
    const auto script = dir / "behind.vks";
    WriteTextFile(script, "start\nwait 0.5\nset Vault:Counter Money 999\nwait 0.1\n");
    // Without the checks the script passes: setting fields is what scenarios may do.
    EXPECT_EQ(RunSimProgram({"scenario", script.string()}).exitCode, 0);
    const ProgramRun run = RunSimProgram({"scenario", script.string(), "--invariants"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.err, "invariant broken at frame 31 ")) << run.err;
    EXPECT_TRUE(Contains(run.err, "money.explained: Vault Counter.Money went from ")) << run.err;
    EXPECT_TRUE(Contains(run.err, " to 999 ")) << run.err;
}

}  // namespace
}  // namespace vk
