// The script language's reach: list entries in paths, captured values, gone objects, numeric
// comparisons, typing what the screen shows; and the script faults the parser refuses.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/store/memory_store.h"
#include "sim/case_label.h"
#include "sim/lib/scenario_runner.h"
#include "sim/lib/scenario_tokenizer.h"
#include "sim/tiny_scene.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Runs short scripts against the Tiny scene and compares the exit code and the whole message with
// what is expected. Three results are kept apart: passed, failed when a well-formed line does not
// hold in the scene, and malformed when the text itself is refused. Each ScenarioLanguage case
// gets a new game, so no script sees the changes of another, while the ScenarioText cases go
// straight to RunScenarioText with an empty store. Messages start with the script name and line,
// so the expected texts depend on the name each test passes in.
TestGame::Options Tiny() {
    TestGame::Options o;
    o.scenes = TinyScenes();
    o.scene = "Tiny";
    return o;
}

struct LanguageCase {
    const char* script;
    int exitCode;
    const char* message;  // nullptr when it passes
};

// These cases have no label of their own, so the script itself identifies a failing one.
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << CaseLabel(c.script);
}

class ScenarioLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ScenarioLanguage, RunsOrStopsWithTheMessage) {
    TestGame game(Tiny());
    const ScenarioOutcome outcome = game.RunScenario(GetParam().script, "lang.vks");
    EXPECT_EQ(outcome.exitCode, GetParam().exitCode) << outcome.message;
    // A passing case has no message to compare; its exit code alone decides.
    if (GetParam().message) {
        EXPECT_EQ(outcome.message, GetParam().message);
    }
}

// The list holds two desks, with gold 10 and 99. Setting gold through desks[1] and reading 5 back
// by the path Annex/Desk shows that an entry leads to the object itself, not to a copy. Index 2
// past the end, a null entry, a list without an index and an index on a plain field are failures,
// since only the scene can tell; desks[-1] and an unclosed bracket are malformed text. Without a
// name function GoogleTest numbers the cases, so one inserted in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Index, ScenarioLanguage,
    ::testing::Values(
        LanguageCase{"expect field SimLine desks[1].gold 99\nexpect field SimLine desks[0].gold "
                     "10\nset SimLine desks[1].gold 5\nexpect field Annex/Desk:SimVault gold 5\n"
                     "expect active SimLine.spots[0] true\nexpect field SimLine.desks[0] tray "
                     "Bank/Desk/Tray",
                     kScenarioPassed, nullptr},
        LanguageCase{"expect field SimLine desks[2].gold 1", kScenarioFailed,
                     "lang.vks:1: expect field: SimLine.desks[2] is past the end: the list holds "
                     "2 entries"},
        LanguageCase{"expect active SimLine.spots[1] true", kScenarioFailed,
                     "lang.vks:1: expect active: SimLine.spots[1] is null"},
        LanguageCase{"expect field SimLine desks.gold 1", kScenarioFailed,
                     "lang.vks:1: expect field: SimLine.desks is a list: pick an entry with "
                     "desks[N]"},
        LanguageCase{"expect field SimProbe vault[0].gold 1", kScenarioFailed,
                     "lang.vks:1: expect field: SimProbe.vault is not a list"},
        LanguageCase{"expect field SimLine desks[-1].gold 1", kScenarioMalformed,
                     "lang.vks:1: \"desks[-1]\" is not FIELD or FIELD[N] (N a whole number from "
                     "0)"},
        LanguageCase{"expect field SimLine desks[x 1", kScenarioMalformed,
                     "lang.vks:1: \"desks[x\" is not FIELD or FIELD[N] (N a whole number from "
                     "0)"}));

// The probe starts with count 0 and speed 1.5, so the cases sit on the boundaries: 0 >= 0 and 0 <=
// 0 hold, while 0 > 0 and 1.5 < 1.5 do not. Comparing a string field fails only at run time, when
// the field's type is known; a lone "=" or an operand that is not a number is refused as
// malformed.
INSTANTIATE_TEST_SUITE_P(
    Compare, ScenarioLanguage,
    ::testing::Values(
        LanguageCase{"expect field SimProbe count > -1\nexpect field SimProbe count < 1\n"
                     "expect field SimProbe count >= 0\nexpect field SimProbe count <= 0\n"
                     "expect field SimProbe speed > 1.25\nexpect field SimProbe speed <= 1.5",
                     kScenarioPassed, nullptr},
        LanguageCase{"expect field SimProbe count > 0", kScenarioFailed,
                     "lang.vks:1: expected SimProbe.count > 0, got 0"},
        LanguageCase{"expect field SimProbe speed < 1.5", kScenarioFailed,
                     "lang.vks:1: expected SimProbe.speed < 1.5, got 1.5"},
        LanguageCase{"expect field SimProbe label > 1", kScenarioFailed,
                     "lang.vks:1: expect field >: SimProbe.label holds string values; only "
                     "numbers compare"},
        LanguageCase{"expect field SimProbe count = 1", kScenarioMalformed,
                     "lang.vks:1: expect field compares with >, <, >= or <=, got \"=\""},
        LanguageCase{"expect field SimProbe count > many", kScenarioMalformed,
                     "lang.vks:1: expect field > needs a number, got \"many\""}));

// A let keeps the value of its moment and does not follow the field: start is 0, Add 3 makes the
// count 3, so count > $start holds, and setting $start brings back 0. In the same way word still
// holds "hi" after the label has changed, and adding the captured 99 to 0 gives 99. Using a name
// before its let is malformed even though the let follows on the next line; a missing object shows
// up only at run time.
INSTANTIATE_TEST_SUITE_P(
    Let, ScenarioLanguage,
    ::testing::Values(
        LanguageCase{"let start field SimProbe count\ncall SimProbe Add 3\n"
                     "expect field SimProbe count > $start\nset SimProbe count $start\n"
                     "expect field SimProbe count $start\nlet word field SimProbe label\n"
                     "set SimProbe label \"x y\"\nset SimProbe label $word\n"
                     "expect field SimProbe label hi\nlet gold field SimLine desks[1].gold\n"
                     "call SimProbe Add $gold\nexpect field SimProbe count 99",
                     kScenarioPassed, nullptr},
        LanguageCase{"expect field SimProbe count $later\nlet later field SimProbe count",
                     kScenarioMalformed,
                     "lang.vks:1: unknown variable $later (capture it first: let later field "
                     "TARGET FIELD)"},
        LanguageCase{"let 2x field SimProbe count", kScenarioMalformed,
                     "lang.vks:1: let needs a NAME of letters, digits and _ (not first a digit), "
                     "got \"2x\""},
        LanguageCase{"let n store Coins x", kScenarioMalformed,
                     "lang.vks:1: let takes a field: let NAME field TARGET FIELD, got \"store\""},
        LanguageCase{"let n field Ghost count", kScenarioFailed,
                     "lang.vks:1: let n: no object named \"Ghost\""}));

// A name without an object, a null field, a null entry and an index past the end all count as
// gone, though desks[2] is an error for expect field. An inactive object is not gone. A name that
// matches two objects stops the script instead of being settled by a choice between them.
INSTANTIATE_TEST_SUITE_P(
    Gone, ScenarioLanguage,
    ::testing::Values(
        LanguageCase{"expect gone Ghost\nexpect gone SimProbe.missing\nexpect gone "
                     "SimLine.spots[1]\nexpect gone SimLine.desks[5]",
                     kScenarioPassed, nullptr},
        LanguageCase{"expect gone Bank/Lobby", kScenarioFailed,
                     "lang.vks:1: expected Bank/Lobby gone, got Bank/Lobby still in the scene "
                     "(active)"},
        LanguageCase{"expect gone Shop", kScenarioFailed,
                     "lang.vks:1: expected Shop gone, got Shop still in the scene (inactive)"},
        LanguageCase{"expect gone Desk", kScenarioFailed,
                     "lang.vks:1: expect gone: \"Desk\" is ambiguous: 2 objects match (e.g. "
                     "Bank/Desk and Annex/Desk); give a longer path"}));

INSTANTIATE_TEST_SUITE_P(
    Type, ScenarioLanguage,
    ::testing::Values(
        LanguageCase{"type Menu/Label", kScenarioFailed,
                     "lang.vks:1: type: Menu/Label shows no digits to type (it "
                     "shows \"Welcome\")"},
        LanguageCase{"set Menu/Label:Text text \"$1,500\"\ntype Menu/Label", kScenarioFailed,
                     "lang.vks:2: type: the scene has no terminal (PcManager)"},
        LanguageCase{"type Bank", kScenarioFailed, "lang.vks:1: type: Bank has no Text"}));

TEST(ScenarioGone, SeesAnObjectDestroyedDuringTheScript) {
    TestGame game(Tiny());
    // Proves first that the lobby is there, so the later pass means that it went and not that the
    // path never matched.
    EXPECT_EQ(game.RunScenario("expect gone Bank/Lobby", "g.vks").exitCode, kScenarioFailed);
    game.scene().Destroy(*game.Object("Bank/Lobby"));
    // It goes at the end of the frame, as the engine destroys.
    const ScenarioOutcome outcome =
        game.RunScenario("frames 1\nexpect gone Bank/Lobby\nexpect gone SimProbe.door", "g.vks");
    EXPECT_EQ(outcome.exitCode, kScenarioPassed) << outcome.message;
}

// Faults of the script text itself, found before anything runs.
struct TextCase {
    std::string script;
    const char* message;
};

class ScenarioText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ScenarioText, IsMalformedWithACleanMessage) {
    MemoryStore store;
    const ScenarioOutcome outcome =
        RunScenarioText(GetParam().script, "t.vks", store, TinyScenes());
    EXPECT_EQ(outcome.exitCode, kScenarioMalformed);
    EXPECT_EQ(outcome.message, GetParam().message);
    EXPECT_TRUE(store.Entries().empty()) << "nothing may run";
}

// nan and -inf are no finite numbers, and 1e39 is above the largest float, about 3.4e38. The next
// two cases put control bytes into the faulty word: escape, bell and delete each come back as "?",
// while the tab after the delete byte still separates words, so the kind is reported as "kind?".
// In the last one the x after the closing quote is one argument too many.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioText,
    ::testing::Values(
        TextCase{"store Coins int 1\nstore Rate float nan",
                 "t.vks:2: store float value must be a finite number, got \"nan\""},
        TextCase{"store Coins int 1\nstore Rate float -inf",
                 "t.vks:2: store float value must be a finite number, got \"-inf\""},
        TextCase{"store Coins int 1\nstore Rate float 1e39",
                 "t.vks:2: store float value must be a finite number, got \"1e39\""},
        TextCase{std::string("store Coins int 1\nju\x1b[2Jmp\x07"),
                 "t.vks:2: unknown command \"ju?[2Jmp?\""},
        TextCase{std::string("store Coins int 1\nstore K kind\x7f\tv"),
                 "t.vks:2: store kind must be int, float or string, got \"kind?\""},
        TextCase{std::string("store Coins int 1\nexpect text L \"a\\nb\" x"),
                 "t.vks:2: wrong number of arguments for expect text (usage: expect text OBJECT "
                 "\"TEXT\")"}));

TEST(ScenarioText, ByteOrderMarkAtTheStartIsSkipped) {
    MemoryStore store;
    // The letter after \xBF must not be a hex digit: a C++ hex escape runs on as far as it can, so
    // a word starting with a to f would be swallowed by it.
    const ScenarioOutcome ok = RunScenarioText(
        "\xEF\xBB\xBFstore Coins int 1\nexpect store Coins 1\n", "b.vks", store, TinyScenes());
    EXPECT_EQ(ok.exitCode, kScenarioPassed) << ok.message;
    EXPECT_EQ(store.LoadInt("Coins"), 1);
    // Only at the very start: elsewhere the bytes are part of a word.
    const ScenarioOutcome later =
        RunScenarioText("store Coins int 1\n\xEF\xBB\xBFstart\n", "b.vks", store, TinyScenes());
    EXPECT_EQ(later.exitCode, kScenarioMalformed);
    // The first line is valid, so the error has to point at the second, where the three bytes make
    // the command unknown.
    EXPECT_EQ(later.line, 2);
}

TEST(ScenarioText, RunTimeMessagesCleanControlBytesToo) {
    TestGame game(Tiny());
    const ScenarioOutcome outcome =
        game.RunScenario(std::string("expect text Menu/Label \"W\x1b[31m\\nx\""), "c.vks");
    EXPECT_EQ(outcome.exitCode, kScenarioFailed);
    // The escape byte turns into "?", and the \n of the script is still shown as two characters,
    // which keeps the message on one line.
    EXPECT_EQ(outcome.message,
              "c.vks:1: expected text \"W?[31m\\nx\" on Menu/Label, got \"Welcome\"");
    // Tab, carriage return and line feed become spaces, while the control byte 1 becomes "?".
    EXPECT_EQ(CleanScenarioMessage("a\tb\rc\nd\x01"), "a b c d?");
}

}  // namespace
}  // namespace vk
