// The commands that act on the game: calls, assignments, buttons, input, video, time, reloads.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "sim/case_label.h"
#include "sim/tiny_scene.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Plays short scripts against an in-process game and checks the outcome, meaning exit code and
// message, along with the state the script leaves in the scene, the store and the engine. Each
// test builds its own TestGame from the options made here, so nothing carries over between tests,
// while several RunScenario calls on one game continue from where the last one stopped. Scripts
// that must pass go through ExpectRuns. Scripts that must fail are mostly table rows for two
// fixtures: one for faults met while running, one for unknown names found before the script's
// commands run.
TestGame::Options Tiny() {
    TestGame::Options o;
    o.scenes = TinyScenes();
    o.scene = "Tiny";
    return o;
}

// Looks the component up in the current scene on each call and dereferences it unchecked, so a
// scene with a SimProbe must be loaded. Fetch it again after a restart or start, because those
// rebuild the scene.
SimProbe& Probe(TestGame& game) {
    return *game.scene().FindObjectOfType<SimProbe>(true);
}

// The check is non-fatal, so the caller's later checks still run after a failed script; read the
// script's own message first, as later failures may only follow from it.
void ExpectRuns(TestGame& game, const char* script) {
    const ScenarioOutcome outcome = game.RunScenario(script);
    EXPECT_EQ(outcome.exitCode, kScenarioPassed) << outcome.message;
}

TEST(ScenarioCall, ConvertsEachArgumentToTheOperationsParameterKind) {
    TestGame game(Tiny());
    // One line for each kind of parameter: whole number, quoted text with a bool, vector, enum by
    // name, and a component reference written as an object path.
    ExpectRuns(game,
               "call SimProbe Add 3\n"
               "call SimProbe Greet \"Ann Lee\" true\n"
               "call SimProbe Aim 1,2.5,-3\n"
               "call SimProbe SetMood Sleepy\n"
               "call Bank:SimProbe Link Annex/Desk\n");
    SimProbe& p = Probe(game);
    EXPECT_EQ(p.count, 3);
    // The quotes keep the two words in one argument; the exclamation mark comes from the
    // operation, not from the script.
    EXPECT_EQ(p.greeting, "Ann Lee!");
    EXPECT_EQ(p.spot, Vec3(1.0f, 2.5f, -3.0f));
    EXPECT_EQ(p.mood, SimMood::Sleepy);
    // The parameter is a component but the script names an object, so the conversion has to find
    // the SimVault on Annex/Desk.
    EXPECT_EQ(&p.vault->gameObject(), game.Object("Annex/Desk"));

    // An enum is also accepted by its number (1 is Angry, counting from Calm at 0), null clears a
    // reference, and a plain object path with no component takes SetActive.
    ExpectRuns(game,
               "call SimProbe SetMood 1\ncall SimProbe Link null\ncall Bank/Lobby SetActive false");
    EXPECT_EQ(p.mood, SimMood::Angry);
    EXPECT_EQ(p.vault, nullptr);
    EXPECT_FALSE(game.Object("Bank/Lobby")->activeSelf());
}

// One script and the whole message it must end with. Both parameterised suites below share this
// type.
struct RunFailure {
    const char* script;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RunFailure. Without it a failing row would be shown as raw bytes.
void PrintTo(const RunFailure& c, std::ostream* os) {
    *os << CaseLabel(c.script);
}

// The tables for calls, assignments and buttons all feed this one fixture; their prefixes keep the
// instantiations apart.
class ScenarioFailsAtRunTime : public ::testing::TestWithParam<RunFailure> {};

TEST_P(ScenarioFailsAtRunTime, StopsWithExitOneAndSaysWhy) {
    TestGame game(Tiny());
    // The name given here becomes the start of each message, followed by the line number, which is
    // why the rows begin with run.vks.
    const ScenarioOutcome outcome = game.RunScenario(GetParam().script, "run.vks");
    EXPECT_EQ(outcome.exitCode, kScenarioFailed);
    EXPECT_EQ(outcome.message, GetParam().message);
}

// Covers argument count, conversion, then finding the target and its operation. Arguments are
// numbered from 1, so the bad "yes" after Ann is argument 2. Greet and SetActive are names that
// work on other targets, so they pass the name check made before the run and fail only on the
// target given here.
INSTANTIATE_TEST_SUITE_P(
    Call, ScenarioFailsAtRunTime,
    ::testing::Values(
        RunFailure{"call SimProbe Add", "run.vks:1: call SimProbe.Add takes 1 argument, got 0"},
        RunFailure{"call SimProbe Bump 1",
                   "run.vks:1: call SimProbe.Bump takes 0 arguments, got 1"},
        RunFailure{
            "call SimProbe Add many",
            "run.vks:1: call SimProbe.Add argument 1: expected a whole number, got \"many\""},
        RunFailure{
            "call SimProbe Greet Ann yes",
            "run.vks:1: call SimProbe.Greet argument 2: expected true or false, got \"yes\""},
        RunFailure{"call SimProbe Aim 1,2",
                   "run.vks:1: call SimProbe.Aim argument 1: expected a vector x,y,z, got \"1,2\""},
        RunFailure{"call SimProbe SetMood 7",
                   "run.vks:1: call SimProbe.SetMood argument 1: expected one of SimMood (Calm, "
                   "Angry, Sleepy), got \"7\""},
        RunFailure{"call SimProbe Link Bank/Lobby",
                   "run.vks:1: call SimProbe.Link argument 1: no SimVault component on Bank/Lobby"},
        RunFailure{"call SimVault Bump",
                   "run.vks:1: call: SimVault is ambiguous: 2 in the scene (Bank/Desk, "
                   "Annex/Desk); write PATH:SimVault"},
        RunFailure{"call Bank/Desk:SimVault Greet x y",
                   "run.vks:1: call: Bank/Desk:SimVault has no operation \"Greet\" (its "
                   "operations: none)"},
        RunFailure{
            "call Bank:SimProbe SetActive false",
            "run.vks:1: call: Bank:SimProbe has no operation \"SetActive\" (its operations: Bump, "
            "Add, Greet, Aim, Link, "
            "SetMood, Report, Chime, WatchAd)"},
        RunFailure{"call Ghost Bump", "run.vks:1: call: no object named \"Ghost\""}));

// 1e39 lies beyond the largest 32-bit float, about 3.4e38, and is refused rather than stored as
// infinity. The field gold exists on SimVault, so using it on SimProbe is a run-time failure and
// not an unknown name.
INSTANTIATE_TEST_SUITE_P(
    Set, ScenarioFailsAtRunTime,
    ::testing::Values(
        RunFailure{"set SimProbe twice 4", "run.vks:1: set: SimProbe.twice is read-only"},
        RunFailure{"set SimProbe count 1.5",
                   "run.vks:1: set SimProbe.count: expected a whole number, got \"1.5\""},
        RunFailure{"set SimProbe speed 1e39",
                   "run.vks:1: set SimProbe.speed: expected a number, got \"1e39\""},
        RunFailure{"set SimProbe vault Bank/Lobby",
                   "run.vks:1: set SimProbe.vault: no SimVault component on Bank/Lobby"},
        RunFailure{"set SimProbe gold 1",
                   "run.vks:1: set: SimProbe has no field \"gold\" (its fields: count, speed, "
                   "held, label, spot, mood, door, missing, vault, leave, greeting, rewards, "
                   "refusals, twice)"}));

// A name no registered kind or scene has is a fault of the script, whatever the scene holds:
// exit 2 at its line, before the scene is played.
class ScenarioUnknownName : public ::testing::TestWithParam<RunFailure> {};

TEST_P(ScenarioUnknownName, IsMalformedWithItsLine) {
    TestGame game(Tiny());
    const ScenarioOutcome outcome = game.RunScenario(GetParam().script, "run.vks");
    EXPECT_EQ(outcome.exitCode, kScenarioMalformed);
    EXPECT_EQ(outcome.message, GetParam().message);
    EXPECT_EQ(Probe(game).count, 0) << "nothing before the bad line may run";
}

// The rows put a bad name in each place where it must be caught: operation, last part of a field
// path, reference path before the field, component kind, let, and scene. The message quotes only
// the unknown part, so vault.wealth is reported as "wealth".
INSTANTIATE_TEST_SUITE_P(
    Names, ScenarioUnknownName,
    ::testing::Values(
        RunFailure{"call SimProbe Bump\ncall SimProbe Dance",
                   "run.vks:2: unknown operation \"Dance\": no component kind has it"},
        RunFailure{"call SimProbe Bump\nset SimProbe wealth 1",
                   "run.vks:2: unknown field \"wealth\": no component kind has it"},
        RunFailure{"call SimProbe Bump\nexpect field SimProbe vault.wealth 1",
                   "run.vks:2: unknown field \"wealth\": no component kind has it"},
        RunFailure{"call SimProbe Bump\nexpect field SimProbe.wealth gold 1",
                   "run.vks:2: unknown field \"wealth\": no component kind has it"},
        RunFailure{"call SimProbe Bump\nexpect active Bank:Strongbox true",
                   "run.vks:2: unknown component kind \"Strongbox\""},
        RunFailure{"call SimProbe Bump\nlet n field SimProbe countt",
                   "run.vks:2: unknown field \"countt\": no component kind has it"},
        RunFailure{"call SimProbe Bump\nstart Vault",
                   "run.vks:2: unknown scene \"Vault\" (scenes: Tiny)"}));

TEST(ScenarioUnknownName, AtTheFirstStartIsMalformedBeforeAnythingRuns) {
    TestGame::Options o = Tiny();
    // No scene is loaded up front, so the script's own start has to do it.
    o.scene = "";
    TestGame game(o);
    const ScenarioOutcome wrongScene = game.RunScenario("start Vault\n", "run.vks");
    EXPECT_EQ(wrongScene.exitCode, kScenarioMalformed);
    // Here the message carries the command name "start:", which the same fault lacks in the table
    // above, where a scene is already loaded.
    EXPECT_EQ(wrongScene.message, "run.vks:1: start: unknown scene \"Vault\" (scenes: Tiny)");

    const ScenarioOutcome wrongOp =
        game.RunScenario("start Tiny\ncall SimProbe Bump\ncall SimProbe Dance\n", "run.vks");
    EXPECT_EQ(wrongOp.exitCode, kScenarioMalformed);
    EXPECT_EQ(wrongOp.message, "run.vks:3: unknown operation \"Dance\": no component kind has it");
    EXPECT_EQ(Probe(game).count, 0);
}

TEST(ScenarioSet, AssignsFieldsThroughReferencesAsADebuggerWould) {
    TestGame game(Tiny());
    // The path vault.gold follows the probe's reference and writes to another component, so vault
    // must not be null when that line runs.
    ExpectRuns(
        game,
        "set SimProbe count 7\nset SimProbe vault.gold 12\nset SimProbe label \"two words\"\n"
        "set SimProbe door null\nset SimProbe mood Angry\nset SimProbe speed -0.25\n");
    SimProbe& p = Probe(game);
    EXPECT_EQ(p.count, 7);
    EXPECT_EQ(p.vault->gold, 12);
    EXPECT_EQ(p.label, "two words");
    EXPECT_EQ(p.door, nullptr);
    EXPECT_EQ(p.mood, SimMood::Angry);
    EXPECT_FLOAT_EQ(p.speed, -0.25f);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ScenarioFailsAtRunTime,
    ::testing::Values(
        RunFailure{"press Shop/Buy",
                   "run.vks:1: press Shop/Buy: Shop/Buy cannot be pressed: it is hidden (Shop is "
                   "inactive)"},
        RunFailure{"press Hud/Leave",
                   "run.vks:1: press Hud/Leave: Hud/Leave cannot be pressed: it is not pressable "
                   "(interactable is false)"},
        RunFailure{"press SimProbe.leave",
                   "run.vks:1: press SimProbe.leave: Hud/Leave cannot be pressed: it is not "
                   "pressable (interactable is false)"},
        RunFailure{"press Bank", "run.vks:1: press Bank: Bank has no Button"},
        RunFailure{"press Menu/Nope", "run.vks:1: press Menu/Nope: no object named \"Menu/Nope\""},
        RunFailure{"down Shop/Buy",
                   "run.vks:1: down Shop/Buy: Shop/Buy cannot be pressed: it is hidden (Shop is "
                   "inactive)"},
        RunFailure{"up Hud/Sprint", "run.vks:1: up Hud/Sprint: Hud/Sprint is not held down"},
        RunFailure{"down Hud/Sprint\ndown Hud/Sprint",
                   "run.vks:2: down Hud/Sprint: Hud/Sprint is already held down"}));

TEST(ScenarioButtons, PressClicksAndDownUpHold) {
    TestGame game(Tiny());
    // The full path and the bare name reach the same button, hence a count of 2. The script ends
    // with Sprint still down, and the hold outlasts it so that the harness can release it below.
    ExpectRuns(game, "press Menu/Play\npress Play\nexpect field SimProbe count 2\ndown Hud/Sprint");
    EXPECT_TRUE(Probe(game).held);
    EXPECT_TRUE(game.Up("Hud/Sprint"));
    EXPECT_FALSE(Probe(game).held);
    // The harness presses the same way scripts do.
    EXPECT_TRUE(game.Press("Menu/Play"));
    EXPECT_EQ(Probe(game).count, 3);
    // The harness gets the bare reason, without the file, line and command that a script failure
    // puts in front of it.
    const auto refused = game.Press("Shop/Buy");
    EXPECT_FALSE(refused);
    EXPECT_STREQ(refused.message(), "Shop/Buy cannot be pressed: it is hidden (Shop is inactive)");
}

TEST(ScenarioInput, AxesAndButtonsReachTheEngineInput) {
    TestGame game(Tiny());
    // The closing frame lets the engine take up the new input. It is exactly one frame because
    // GetButtonDown reports the change, not the state. Quotes allow an axis name with a space, and
    // -2 arrives without being clamped to -1.
    ExpectRuns(game, "axis Horizontal 0.5\naxis \"Mouse X\" -2\nbutton Sprint down\nframes 1");
    Input& input = game.engine().input();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), -2.0f);
    EXPECT_TRUE(input.GetButton("Sprint"));
    EXPECT_TRUE(input.GetButtonDown("Sprint"));
    ExpectRuns(game, "button Sprint up\nframes 1");
    EXPECT_FALSE(input.GetButton("Sprint"));
    EXPECT_TRUE(input.GetButtonUp("Sprint"));
}

TEST(ScenarioVideo, ModesDecideWhatTheNextRequestGets) {
    TestGame game(Tiny());
    // A mode stays set until the next video command. Closing counts as neither reward nor refusal,
    // so both stay at 1 through that step, and the second watch brings rewards to 2.
    ExpectRuns(game,
               "video watch\ncall SimProbe WatchAd\nexpect field SimProbe rewards 1\n"
               "video none\ncall SimProbe WatchAd\nexpect field SimProbe refusals 1\n"
               "video close\ncall SimProbe WatchAd\nexpect field SimProbe rewards 1\nexpect field "
               "SimProbe refusals 1\n"
               "video watch\ncall SimProbe WatchAd\nexpect field SimProbe rewards 2");
    EXPECT_EQ(game.video().mode(), ScriptedVideoService::Mode::Watch);
}

TEST(ScenarioTime, WaitRoundsToWholeFramesAndGameTimeFollowsTheTimeScale) {
    TestGame game(Tiny());
    const auto frames0 = game.engine().clock().frameCount();
    ExpectRuns(game, "wait 0.5\nwait 0.0251\nwait 0.024\nframes 3");
    // At 60 frames a second, 0.5 s is 30 frames, 0.0251 s is 1.506 and rounds to 2, and 0.024 s is
    // 1.44 and rounds to 1. Each wait is rounded by itself, before any sum.
    EXPECT_EQ(game.engine().clock().frameCount() - frames0, 30 + 2 + 1 + 3);

    game.engine().clock().SetTimeScale(0.5f);
    const double real0 = game.engine().clock().unscaledTime();
    const double game0 = game.engine().clock().time();
    // The wait is measured in unscaled time: at half scale the 2 seconds pass in full on the real
    // clock, while game time moves on by 1.
    ExpectRuns(game, "wait 2");
    EXPECT_NEAR(game.engine().clock().unscaledTime() - real0, 2.0, 1e-4);
    EXPECT_NEAR(game.engine().clock().time() - game0, 1.0, 1e-4);
}

TEST(ScenarioReload, RestartAndASecondStartRebuildTheSceneOverTheSameStore) {
    TestGame game(Tiny());
    // The scene's fields go back to their starting values, but the store belongs to the game and
    // keeps Coins across the reload.
    ExpectRuns(game,
               "store Coins int 4\ncall SimProbe Add 5\nrestart\nexpect field SimProbe count "
               "0\nexpect store Coins 4");
    ExpectRuns(
        game,
        "call SimProbe Add 2\nstart Tiny\nexpect field SimProbe count 0\nexpect store Coins 4");
    // The load made when the game was built, the restart, and the second start.
    EXPECT_EQ(game.engine().scenes().loadCount(), 3);
}

TEST(ScenarioQuit, FlushesTheStoreAndLeavesItReadable) {
    TestGame game(Tiny());
    // Taken as a baseline, so that writes made while the game was set up do not count.
    const int writes0 = game.store().WriteCount();
    // The script goes on after quit, so the later lines can still read the store. Storing and
    // quitting together cost one write.
    ExpectRuns(game, "store Coins int 4\nquit\nexpect store Coins 4\nexpect missing Gems");
    EXPECT_EQ(game.store().WriteCount(), writes0 + 1);
    EXPECT_FALSE(game.store().HasPendingChanges());
    EXPECT_TRUE(game.engine().quitRequested());
}

TEST(ScenarioQuit, WhenTheGameAsksToQuitTimeStopsAndTheScriptSaysSo) {
    TestGame game(Tiny());
    // The request comes from the game before the script begins, so the wait has to stop at its
    // first check.
    game.engine().Quit();
    const auto frames0 = game.engine().clock().frameCount();
    const ScenarioOutcome waited = game.RunScenario("wait 1", "q.vks");
    EXPECT_EQ(waited.exitCode, kScenarioFailed);
    // One second is 60 frames, and none was played; the unchanged frame count below confirms it.
    EXPECT_EQ(waited.message, "q.vks:1: wait: the game asked to quit after 0 of 60 frames");
    EXPECT_EQ(game.engine().clock().frameCount(), frames0);
}

TEST(ScenarioPointer, TapSaysWhatTheBuildLacks) {
    // Once a Camera type is registered the refusal checked below no longer applies, so the test
    // skips itself instead of failing.
    if (TypeRegistry::Get().Find("Camera")) {
        GTEST_SKIP() << "this build has cameras: taps belong in their own tests now";
    }
    TestGame game(Tiny());
    ScenarioOutcome tap = game.RunScenario("tap Bank/Desk", "p.vks");
    EXPECT_EQ(tap.exitCode, kScenarioFailed);
    // Only the two ends of the message are fixed; the middle, which says what is needed, may
    // change without breaking the test.
    EXPECT_TRUE(tap.message.starts_with("p.vks:1: tap Bank/Desk: tap needs ")) << tap.message;
    EXPECT_TRUE(tap.message.ends_with(", which this build does not have yet")) << tap.message;
}

}  // namespace
}  // namespace vk
