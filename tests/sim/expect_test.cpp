// Every kind of expectation, holding and failing, with the exact failure line.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "sim/case_label.h"
#include "sim/tiny_scene.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Runs short scripts against a started tiny scene and compares the scenario's result with the
// exact message a user would see. The cases are grouped by what they look at: stored values,
// component fields, texts and active flags, then logs, events and sounds. One parameterised test
// serves them all, taking a null failure as "must pass" and other text as the whole message. The
// separate test at the end needs the sound switched off between the start of the game and the
// script, which the shared test has no step for.
struct ExpectCase {
    const char* script;   // runs on the started tiny scene
    const char* failure;  // null: every expectation holds; else the whole message
};

// Newlines and quotes in the script become '_', and the label ends after 72 characters, so long
// scripts with the same beginning look alike in the list.
void PrintTo(const ExpectCase& c, std::ostream* os) {
    *os << CaseLabel(c.script);
}

// GoogleTest builds a new fixture for each parameter, so each case has its own game and cannot see
// values, log lines or sounds left by another.
class ScenarioExpectation : public ::testing::TestWithParam<ExpectCase> {
  protected:
    // Static because it is called to initialise game_, while the fixture is still being
    // constructed.
    static TestGame::Options Tiny() {
        TestGame::Options o;
        o.scenes = TinyScenes();
        o.scene = "Tiny";
        return o;
    }
    TestGame game_{Tiny()};
};

TEST_P(ScenarioExpectation, HoldsOrFailsWithExpectedAndGot) {
    const ScenarioOutcome outcome = game_.RunScenario(GetParam().script, "exp.vks");
    if (!GetParam().failure) {
        EXPECT_EQ(outcome.exitCode, kScenarioPassed) << outcome.message;
        // Without this, a script whose expectations were never counted would pass as well.
        EXPECT_GT(outcome.expectations, 0);
        return;
    }
    EXPECT_EQ(outcome.exitCode, kScenarioFailed);
    // The whole message is compared, so a change of wording, line number or number format in the
    // runner shows up here.
    EXPECT_EQ(outcome.message, GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Store, ScenarioExpectation,
    ::testing::Values(
        ExpectCase{"store Coins int 5\nexpect store Coins 5", nullptr},
        ExpectCase{"store Coins int 5\nexpect store Coins 6",
                   "exp.vks:2: expected store Coins = 6, got int 5"},
        ExpectCase{"store Coins int 5\nexpect store Coins 5.0",
                   "exp.vks:2: expected store Coins = 5.0, got int 5"},
        ExpectCase{"store Rate float 0.1\nexpect store Rate 0.10009\nexpect store Rate 0.1",
                   nullptr},
        ExpectCase{"store Rate float 0.1\nexpect store Rate 0.1002",
                   "exp.vks:2: expected store Rate = 0.1002, got float 0.1"},
        ExpectCase{"store Name string \"Ann Lee\"\nexpect store Name \"Ann Lee\"", nullptr},
        ExpectCase{"store Name string \"Ann Lee\"\nexpect store Name Ann",
                   "exp.vks:2: expected store Name = Ann, got string \"Ann Lee\""},
        ExpectCase{"expect store Nope 1", "exp.vks:1: expected store Nope = 1, got no such key"},
        ExpectCase{"expect missing Nope", nullptr},
        ExpectCase{"store Coins int 5\nexpect missing Coins",
                   "exp.vks:2: expected no stored Coins, got int 5"}));

// Numbers and vector parts have the same tolerance: 1.50005 passes for 1.5, 1.5002 does not. An
// enum matches by name or by number, as Calm and 0 do for mood. References match any path that
// leads to the object, so Bank/Lobby and Lobby both hold for door, and vault.gold reads through
// the reference. A value that cannot be understood, such as Grumpy or lots, is still a failed
// expectation, with the reason added in brackets. An unknown field gets a different message that
// lists the known ones; gold belongs to SimVault and not to SimProbe.
INSTANTIATE_TEST_SUITE_P(
    Field, ScenarioExpectation,
    ::testing::Values(
        ExpectCase{"expect field SimProbe count 0\nexpect field SimProbe speed 1.50005\nexpect "
                   "field SimProbe held false\n"
                   "expect field SimProbe label hi\nexpect field SimProbe spot 1,2,3.00001\n"
                   "expect field SimProbe mood Calm\nexpect field SimProbe mood 0\nexpect field "
                   "SimProbe twice 0\n"
                   "expect field SimProbe vault.gold 10\nexpect field Annex/Desk:SimVault gold 99",
                   nullptr},
        ExpectCase{"expect field SimProbe count 2",
                   "exp.vks:1: expected SimProbe.count = 2, got 0"},
        ExpectCase{"expect field SimProbe speed 1.5002",
                   "exp.vks:1: expected SimProbe.speed = 1.5002, got 1.5"},
        ExpectCase{"expect field SimProbe held true",
                   "exp.vks:1: expected SimProbe.held = true, got false"},
        ExpectCase{"expect field SimProbe label \"hi there\"",
                   "exp.vks:1: expected SimProbe.label = \"hi there\", got \"hi\""},
        ExpectCase{"expect field SimProbe spot 1,2,4",
                   "exp.vks:1: expected SimProbe.spot = 1,2,4, got (1, 2, 3)"},
        ExpectCase{"expect field SimProbe mood Angry",
                   "exp.vks:1: expected SimProbe.mood = Angry, got Calm"},
        ExpectCase{"expect field SimProbe mood Grumpy",
                   "exp.vks:1: expected SimProbe.mood = Grumpy, got Calm (\"Grumpy\" is not one of "
                   "Calm, Angry, Sleepy)"},
        ExpectCase{"expect field SimProbe count lots",
                   "exp.vks:1: expected SimProbe.count = lots, got 0 (\"lots\" is not a number)"},
        ExpectCase{"expect field SimProbe door Bank/Lobby\nexpect field SimProbe door Lobby\n"
                   "expect field SimProbe missing null\nexpect field SimProbe vault Bank/Desk\n"
                   "expect field SimProbe vault Bank/Desk:SimVault\nexpect field SimProbe leave "
                   "SimProbe.leave",
                   nullptr},
        ExpectCase{"expect field SimProbe door null",
                   "exp.vks:1: expected SimProbe.door = null, got Bank/Lobby"},
        ExpectCase{"expect field SimProbe vault Annex/Desk",
                   "exp.vks:1: expected SimProbe.vault = Annex/Desk, got Bank/Desk:SimVault"},
        ExpectCase{"expect field SimProbe door Cellar",
                   "exp.vks:1: expected SimProbe.door = Cellar, got Bank/Lobby (the expected "
                   "\"Cellar\" names nothing: "
                   "no object named \"Cellar\")"},
        ExpectCase{
            "expect field SimProbe gold 0",
            "exp.vks:1: expect field: SimProbe has no field \"gold\" (its fields: count, speed, "
            "held, label, "
            "spot, mood, door, missing, vault, leave, greeting, rewards, refusals, twice)"}));

// Active means the object's own flag: Shop/Buy is true although its parent Shop is false. A name
// that fits two objects, like Desk, is an error rather than a pick of the first, and the message
// gives both paths so that the script can use a longer one.
INSTANTIATE_TEST_SUITE_P(
    TextAndActive, ScenarioExpectation,
    ::testing::Values(
        ExpectCase{"expect text Menu/Label Welcome\nexpect text Play \"Play\"", nullptr},
        ExpectCase{"expect text Menu/Label \"Good bye\"",
                   "exp.vks:1: expected text \"Good bye\" on Menu/Label, got \"Welcome\""},
        ExpectCase{"expect text Bank x", "exp.vks:1: expect text: Bank has no Text"},
        ExpectCase{"expect active Shop false\nexpect active Shop/Buy true\nexpect active Menu true",
                   nullptr},
        ExpectCase{"expect active Shop true", "exp.vks:1: expected Shop active true, got false"},
        ExpectCase{"expect active Desk true",
                   "exp.vks:1: expect active: \"Desk\" is ambiguous: 2 objects match (e.g. "
                   "Bank/Desk and Annex/Desk); "
                   "give a longer path"}));

INSTANTIATE_TEST_SUITE_P(
    LogEventSound, ScenarioExpectation,
    ::testing::Values(
        // Lines are found in the order they came; each match moves past the line it matched.
        ExpectCase{"call SimProbe Bump\ncall SimProbe Bump\nexpect log \"Bumped to 1\"\nexpect log "
                   "\"Bumped to 2\"",
                   nullptr},
        ExpectCase{"call SimProbe Bump\ncall SimProbe Bump\nexpect log \"Bumped to 2\"\nexpect log "
                   "\"Bumped to 1\"",
                   "exp.vks:4: expected log line \"Bumped to 1\", got no lines logged since the "
                   "previous expect log"},
        // The other line is the advert service's "Rewarded ad loaded" of the start.
        ExpectCase{
            "call SimProbe Bump\nexpect log \"Bumped to 2\"",
            "exp.vks:2: expected log line \"Bumped to 2\", got 2 other lines since the start "
            "(last: \"Bumped to 1\")"},
        ExpectCase{"call SimProbe Report\nexpect event probe_report", nullptr},
        ExpectCase{"expect event probe_report",
                   "exp.vks:1: expected analytics event probe_report, got no events"},
        ExpectCase{"call SimProbe Report\nexpect event shop_open",
                   "exp.vks:2: expected analytics event shop_open, got only probe_report"},
        ExpectCase{"call SimProbe Chime\nexpect sound chime", nullptr},
        ExpectCase{"expect sound chime",
                   "exp.vks:1: expected sound chime played, got no sounds played"},
        ExpectCase{"call SimProbe Chime\nexpect sound bell",
                   "exp.vks:2: expected sound bell played, got only chime"}));

TEST(ScenarioExpectSound, SaysWhenTheClipWasAskedForWhileSoundWasOff) {
    TestGame::Options o;
    o.scenes = TinyScenes();
    o.scene = "Tiny";
    TestGame game(o);
    // Must come after the game is built and before the script runs, so that Chime asks for its
    // clip while effects are off.
    game.engine().audio().SetSfxEnabled(false);
    const ScenarioOutcome outcome =
        game.RunScenario("call SimProbe Chime\nexpect sound chime", "s.vks");
    EXPECT_EQ(outcome.exitCode, kScenarioFailed);
    // A clip asked for but not heard does not count as played. The failure stands, and the added
    // reason keeps it from looking as if the call never happened.
    EXPECT_EQ(outcome.message,
              "s.vks:2: expected sound chime played, got no sounds played (chime was asked for "
              "while its sound was "
              "switched off)");
}

}  // namespace
}  // namespace vk
