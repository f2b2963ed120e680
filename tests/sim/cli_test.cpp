// vaultkeeper-sim as a person runs it: exit codes, what it prints, and what it leaves on disk.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/store/memory_store.h"
#include "sim/case_label.h"
#include "sim/lib/scenario_runner.h"
#include "sim/lib/sim_cli.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Drives vaultkeeper-sim from the outside and holds it to its exit codes, its exact output and the
// files it leaves. Tests on the SimProgram fixture write scripts and saves into a temporary
// folder, run the program on them and compare the outcome, often over several runs that share one
// save file. The bad command lines skip the process and go through RunSimCommand with string
// streams. Across the tests, 0 means success, 1 a run that failed, and 2 input that was refused.
class SimProgram : public ::testing::Test {
  protected:
    // Returns the path in the same form the program puts before its messages, so a test can build
    // the expected line as path + ":3: ...". A name used twice in one test means the same path.
    std::string Script(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        WriteTextFile(path, text);
        return path.string();
    }
    TempDir dir_;
};

TEST_F(SimProgram, ScenarioExitCodesAreZeroOneAndTwo) {
    // Expectations count as commands too: store, start, wait and expect make 4, of which 1 is an
    // expectation.
    const std::string pass =
        Script("pass.vks", "store Coins int 5\nstart\nwait 0.5\nexpect store Coins 5\n");
    ProgramRun run = RunSimProgram({"scenario", pass});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, pass + ": passed (4 commands, 1 expectations)\n");

    const std::string fail =
        Script("fail.vks", "store Coins int 5\n# the count is off\nexpect store Coins 6\nstart\n");
    run = RunSimProgram({"scenario", fail});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, fail + ":3: expected store Coins = 6, got int 5\n");
    EXPECT_EQ(run.out, "");

    // The first line is valid and the second is not; exit 2 tells an unreadable script apart from
    // an expectation that fails with 1.
    const std::string bad = Script("bad.vks", "store Coins int 5\njump\n");
    run = RunSimProgram({"scenario", bad});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, bad + ":2: unknown command \"jump\"\n");

    // Nothing ran, so no save file was made either.
    const auto save = dir_ / "never.sqlite3";
    run = RunSimProgram({"scenario", bad, "--save", save.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(save));
}

TEST_F(SimProgram, AScriptFindsTheContentBesideItWhenTheProgramCannot) {
    // A copy of the program far from any content folder, as an installed one may be.
    std::filesystem::create_directories(dir_ / "bin");
    const std::string program = (dir_ / "bin" / "vaultkeeper-sim").string();
    std::filesystem::copy_file(VK_SIM_PATH, program);
    std::filesystem::create_directories(dir_ / "game" / "scripts");
    // The content goes to game/content and the script to game/scripts, so the folder has to be
    // found from the script's own path, by way of its parent.
    std::filesystem::copy(TestContentRoot(), dir_ / "game" / "content",
                          std::filesystem::copy_options::recursive);
    const std::string script = (dir_ / "game" / "scripts" / "s.vks").string();
    WriteTextFile(script, "start\nwait 0.1\n");
    // An empty VAULTKEEPER_CONTENT counts as unset.
    ProgramRun run = RunProgram({program, "scenario", script}, {{"VAULTKEEPER_CONTENT", ""}});
    EXPECT_EQ(run.exitCode, 0) << run.err;

    // This script lies at the top of the temporary folder, while the content is down in
    // game/content, so looking around the script finds nothing. The script itself is well formed,
    // hence exit 1 at its start line and not 2.
    const std::string alone = Script("alone.vks", "start\n");
    run = RunProgram({program, "scenario", alone}, {{"VAULTKEEPER_CONTENT", ""}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        Contains(run.err, alone + ":1: start stopped: cannot find the game's content folder"))
        << run.err;
}

TEST_F(SimProgram, AFailingScenarioReportsTheSameLineInProcess) {
    MemoryStore store;
    const ScenarioOutcome outcome =
        RunScenarioText("store Coins int 5\n\nexpect store Coins 6\n", "inline.vks", store,
                        GameScenes(TestContentRoot()));
    EXPECT_EQ(outcome.exitCode, kScenarioFailed);
    EXPECT_EQ(outcome.line, 3);
    EXPECT_EQ(outcome.message, "inline.vks:3: expected store Coins = 6, got int 5");
}

TEST_F(SimProgram, StoreThenQuitIsOnDiskForTheSaveToolAndTheNextScenario) {
    // The folder "save" does not exist yet; the program has to make it.
    const std::string save = (dir_ / "save" / "game.sqlite3").string();
    const std::string first =
        Script("first.vks", "start\nstore Coins int 5\nstore Name string \"Ann Lee\"\nquit\n");
    ProgramRun run = RunSimProgram({"scenario", first, "--save", save});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    run = RunSimProgram({"save", "dump", save});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The dump is one line per key with tabs between key, type and value. The quotes around Ann
    // Lee belong to the script's syntax and are not stored.
    EXPECT_EQ(run.out, "Coins\tint\t5\nName\tstring\tAnn Lee\n");

    // The first expect comes before start, so the saved values must be readable as soon as the
    // store is open, not just once a scene runs.
    const std::string second =
        Script("second.vks", "expect store Coins 5\nstart\nexpect store Name \"Ann Lee\"\n");
    run = RunSimProgram({"scenario", second, "--save", save});
    EXPECT_EQ(run.exitCode, 0) << run.err;

    // Without --save nothing reaches the file.
    const std::string third = Script("third.vks", "start\nstore Coins int 9\nquit\n");
    EXPECT_EQ(RunSimProgram({"scenario", third}).exitCode, 0);
    // The third script stored 9 and quit cleanly, so reading 5 here shows that its store was a
    // separate one.
    run = RunSimProgram({"save", "get", save, "Coins"});
    EXPECT_EQ(run.out, "5\n");
}

TEST_F(SimProgram, RunPlaysTheSceneAndSavesOnExit) {
    const std::string save = (dir_ / "run" / "save.sqlite3").string();
    ProgramRun run =
        RunSimProgram({"run", "--seconds", "1.5", "--save", save, "--seed", "7", "--quiet"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // 1.5 game seconds at 60 frames a second are 90 frames.
    EXPECT_EQ(run.out, "run finished: scene MainScene, 90 frames, 1.500 game seconds\n");
    EXPECT_TRUE(std::filesystem::exists(save));

    // Without --quiet the log comes first (the sponsor break loads a second in), then the summary.
    run = RunSimProgram({"run", "--seconds", "1.5", "--save", save});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // asks whether the output begins with "[info] ".
    EXPECT_EQ(run.out.rfind("[info] ", 0), 0u) << run.out;
    // The newline in front makes the summary stand on a line of its own after the log.
    EXPECT_TRUE(
        run.out.ends_with("\nrun finished: scene MainScene, 90 frames, 1.500 game seconds\n"))
        << run.out;

    // An unknown scene name is treated like a bad command line, with exit 2. No --seconds is
    // given, as there is nothing to play.
    run = RunSimProgram({"run", "--scene", "Vault", "--save", save});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(Contains(run.err, "no scene named \"Vault\"")) << run.err;
}

TEST_F(SimProgram, RunSetsADamagedSaveAsideAndSaysSo) {
    const auto save = dir_ / "save.sqlite3";
    WriteTextFile(save, "this is not a save file, but somebody's notes");
    ProgramRun run = RunSimProgram({"run", "--seconds", "0", "--save", save.string(), "--quiet"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // This has to be checked apart from the next line: on empty output find gives npos and size()
    // - 1 wraps round to the same value, so the one-line check would pass.
    EXPECT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
    // The damaged bytes still exist under some name beside the new save.
    bool kept = false;
    // The new name is not fixed by this test, so it looks through the folder for the old bytes
    // under a name other than the save's own.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        if (entry.path() != save && entry.is_regular_file() &&
            ReadTextFile(entry.path()) == "this is not a save file, but somebody's notes") {
            kept = true;
        }
    }
    EXPECT_TRUE(kept) << run.err;
}

TEST_F(SimProgram, UnusableSavePathIsOneClearLineAndExitOne) {
    const auto blocker = dir_ / "file";
    WriteTextFile(blocker, "x");
    const std::string save = (blocker / "save.sqlite3").string();  // a folder that is a file
    // Both commands that open a save are tried, since they must fail alike. The message has to
    // name the blocking path and hold a single newline, at its end.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run", "--save", save, "--seconds", "0"},
          std::vector<std::string>{"scenario", Script("s.vks", "start\n"), "--save", save}}) {
        ProgramRun run = RunSimProgram(args);
        EXPECT_EQ(run.exitCode, 1) << args[0];
        EXPECT_TRUE(Contains(run.err, blocker.string())) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

struct UsageCase {
    std::vector<std::string> args;
    int exitCode;
    // Matched as a part of the output, so a case can give just the telling words.
    const char* errHas;  // on stderr
};

// GoogleTest finds this by argument type and uses it to show the parameter. {"fly"} becomes
// "vaultkeeper-sim_fly", and CaseLabel cuts long lines at 72 characters.
void PrintTo(const UsageCase& c, std::ostream* os) {
    std::string words = "vaultkeeper-sim";
    for (const auto& a : c.args) words += " " + a;
    *os << CaseLabel(words);
}

class SimUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(SimUsage, RefusesBadCommandLinesWithExitTwo) {
    std::ostringstream out, err;
    // Runs in this process; the program path is passed in because there is no argv[0] to take it
    // from.
    const int code = RunSimCommand(GetParam().args, VK_SIM_PATH, out, err);
    EXPECT_EQ(code, GetParam().exitCode);
    EXPECT_TRUE(Contains(err.str(), GetParam().errHas)) << err.str();
}

// Numbers that parse but are negative get the same message as words do. The case with a.vks and
// --seed -3 expects the complaint about the seed, not about the file, so options are checked
// before the script is read.
INSTANTIATE_TEST_SUITE_P(
    Lines, SimUsage,
    ::testing::Values(
        UsageCase{{}, 2, "usage: vaultkeeper-sim COMMAND"},
        UsageCase{{"fly"}, 2, "unknown command \"fly\""},
        UsageCase{{"run", "--seconds", "soon"}, 2, "--seconds must be a number"},
        UsageCase{{"run", "--seconds", "-1"}, 2, "--seconds must be a number"},
        UsageCase{{"run", "--seed"}, 2, "--seed needs a value"},
        UsageCase{{"run", "--fast"}, 2, "unknown option --fast"},
        UsageCase{{"run", "--crowd-threads", "many"}, 2, "--crowd-threads must be a whole number"},
        UsageCase{{"run", "extra"}, 2, "unexpected argument \"extra\""},
        UsageCase{{"scenario"}, 2, "give exactly one scenario FILE"},
        UsageCase{{"scenario", "/nonexistent/x.vks"}, 2, "cannot read /nonexistent/x.vks"},
        UsageCase{{"scenario", "a.vks", "--seed", "-3"}, 2, "--seed must be a whole number"},
        UsageCase{{"save"}, 2, "usage: vaultkeeper-sim save"}));

// Help that was asked for is a success on standard output, whereas an empty command line prints
// its usage to stderr with exit 2.
TEST(SimHelp, GoesToStandardOutputWithExitZero) {
    ProgramRun run = RunSimProgram({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Contains(run.out, "scenario FILE [--save PATH] [--seed N]"));
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace vk
