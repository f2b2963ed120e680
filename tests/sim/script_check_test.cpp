// Scripts that are wrong in themselves stop before anything runs, with exit 2 and the line.

#include <gtest/gtest.h>

#include "platform/store/memory_store.h"
#include "sim/case_label.h"
#include "sim/lib/scenario_runner.h"
#include "sim/tiny_scene.h"

namespace vk {
namespace {

struct MalformedCase {
    const char* script;
    const char* message;  // the whole message, "FILE:LINE: ..."
};

// Lets GoogleTest show a row by its script instead of its raw bytes; the message appears in the
// failed comparison anyway.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << CaseLabel(c.script);
}

// Holds no state: each row makes its own store in the test body, so a key stored by one could not
// hide a failure in another.
class ScenarioMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(ScenarioMalformed, StopsBeforeRunningWithTheLine) {
    // Every script stores a key first: seeing it unset proves nothing ran.
    const std::string script = std::string("store Ran int 1\n") + GetParam().script;
    MemoryStore store;
    // The name given here is what messages start with. Blank lines and comments count as lines:
    // "wait soon" is the fourth line of its row, and the added first line makes it 5.
    const ScenarioOutcome outcome = RunScenarioText(script, "bad.vks", store, TinyScenes());
    EXPECT_EQ(outcome.exitCode, kScenarioMalformed);
    EXPECT_EQ(outcome.message, GetParam().message);
    EXPECT_FALSE(store.Contains("Ran"));
    // The count stays 0 even when good commands stand before the bad one, as the whole script is
    // checked first.
    EXPECT_EQ(outcome.commands, 0);
}

// Near misses get different messages. "wait -1" is a number but out of range, while "wait inf" is
// refused as no number at all, although C's own parsing would accept it. 3000000000 is whole but
// above the 32-bit maximum of 2147483647, and 601 is just past the video limit of 600. The seed's
// upper bound is the largest unsigned 64-bit value. The order rows depend on the lines before
// them: the same "wait 1" that is fine after start is refused after quit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioMalformed,
    ::testing::Values(
        MalformedCase{"jump", "bad.vks:2: unknown command \"jump\""},
        MalformedCase{"start Tiny\n\n# a comment\n  wait soon",
                      "bad.vks:5: wait needs a number of seconds, got \"soon\""},
        MalformedCase{"start Tiny\nwait",
                      "bad.vks:3: wrong number of arguments for wait (usage: wait SECONDS)"},
        MalformedCase{"start Tiny\nwait 1 2",
                      "bad.vks:3: wrong number of arguments for wait (usage: wait SECONDS)"},
        MalformedCase{"start Tiny\nwait -1",
                      "bad.vks:3: wait seconds must be from 0 to 10000000, got -1"},
        MalformedCase{"start Tiny\nwait inf",
                      "bad.vks:3: wait needs a number of seconds, got \"inf\""},
        MalformedCase{"start Tiny\nframes 1.5",
                      "bad.vks:3: frames needs a whole number, got \"1.5\""},
        MalformedCase{"seed twelve",
                      "bad.vks:2: seed must be a whole number from 0 to 18446744073709551615, got "
                      "\"twelve\""},
        MalformedCase{"start Tiny\nseed 3", "bad.vks:3: seed must come before start"},
        MalformedCase{"press Menu/Play",
                      "bad.vks:2: press needs a running scene: put start before it"},
        MalformedCase{"expect field SimProbe count 0",
                      "bad.vks:2: expect field needs a running scene: put start before it"},
        MalformedCase{"store Coins int 1.5",
                      "bad.vks:2: store int value must be a 32-bit whole number, got \"1.5\""},
        MalformedCase{
            "store Coins int 3000000000",
            "bad.vks:2: store int value must be a 32-bit whole number, got \"3000000000\""},
        MalformedCase{"store Coins bool 1",
                      "bad.vks:2: store kind must be int, float or string, got \"bool\""},
        MalformedCase{"video maybe",
                      "bad.vks:2: video mode must be watch, none, close or break "
                      "SECONDS, got \"maybe\""},
        MalformedCase{"video break",
                      "bad.vks:2: video break needs its length: video break SECONDS"},
        MalformedCase{"video break soon",
                      "bad.vks:2: video break seconds must be from 0 to 600, got \"soon\""},
        MalformedCase{"video break 601",
                      "bad.vks:2: video break seconds must be from 0 to 600, got \"601\""},
        MalformedCase{"video break nan",
                      "bad.vks:2: video break seconds must be from 0 to 600, got \"nan\""},
        MalformedCase{"video watch 3", "bad.vks:2: video \"watch\" takes no more words"},
        MalformedCase{"start Tiny\naxis Sideways 1",
                      "bad.vks:3: unknown axis \"Sideways\" (axes: \"Horizontal\", \"Vertical\", "
                      "\"Mouse X\", \"Mouse Y\")"},
        MalformedCase{"start Tiny\naxis Horizontal far",
                      "bad.vks:3: axis value must be a number, got \"far\""},
        MalformedCase{"start Tiny\nbutton Sprint sideways",
                      "bad.vks:3: button state must be down or up, got \"sideways\""},
        MalformedCase{"expect",
                      "bad.vks:2: expect needs a kind: store, missing, field, gone, text, active, "
                      "log, event or sound"},
        MalformedCase{"expect colour Label red",
                      "bad.vks:2: unknown expectation \"colour\" (kinds: store, missing, field, "
                      "gone, text, active, log, event, sound)"},
        MalformedCase{"start Tiny\nexpect active Shop maybe",
                      "bad.vks:3: expect active needs true or false, got \"maybe\""},
        MalformedCase{"start Tiny\nexpect text Menu/Label \"Welcome",
                      "bad.vks:3: unterminated quote"},
        MalformedCase{
            "start Tiny\nquit\nwait 1",
            "bad.vks:4: wait cannot follow quit (only expect store and expect missing can)"},
        MalformedCase{
            "start Tiny\nquit\nstart Tiny",
            "bad.vks:4: start cannot follow quit (only expect store and expect missing can)"},
        MalformedCase{"\"wait\" 1", "bad.vks:2: a command cannot be quoted: \"wait\""}));

// Looking at the store needs no scene, so expect store and expect missing are accepted both before
// start and after quit. A start with no scene name parses too.
TEST(ScenarioScriptCheck, OrderRulesAllowWhatMayComeAfterQuitAndBeforeStart) {
    std::vector<ScenarioCommand> commands;
    const auto error = ParseScenario(
        "seed 7\nstore A int 1\nvideo none\nexpect store A 1\nexpect missing "
        "B\nstart\nrestart\nquit\n"
        "expect store A 1\nexpect missing B\n",
        {}, commands);
    ASSERT_FALSE(error) << error->line << ": " << error->message;
    // Stops the test here if the count is off, since commands[3] could otherwise be out of range.
    ASSERT_EQ(commands.size(), 10u);
    EXPECT_EQ(commands[3].verb, "expect store");
    EXPECT_EQ(commands[3].line, 4);
    EXPECT_EQ(commands[3].arg(0), "A");
}

TEST(ScenarioScriptCheck, AGameStartedInCodeCountsAsStarted) {
    std::vector<ScenarioCommand> commands;
    ScenarioParseOptions started;
    // Makes the parser act as if a start had already been read: wait and press need none of their
    // own, and seed comes too late even on the first line.
    started.startedAlready = true;
    EXPECT_FALSE(ParseScenario("wait 1\npress Menu/Play", started, commands));
    const auto error = ParseScenario("seed 4", started, commands);
    ASSERT_TRUE(error);
    // Only the bare text: the file and line that the table rows expect in front are not part of
    // the parser's message.
    EXPECT_EQ(error->message, "seed must come before start");
}

}  // namespace
}  // namespace vk
