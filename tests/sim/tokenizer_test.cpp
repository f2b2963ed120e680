// How a script line splits into tokens, and which lines are refused.

#include <gtest/gtest.h>

#include "sim/case_label.h"
#include "sim/lib/scenario_tokenizer.h"

namespace vk {
namespace {

// For a refused line the tokens stay empty and are not compared.
struct TokenCase {
    const char* line;
    std::vector<ScenarioToken> tokens;
    const char* error;  // non-null: the line is refused with a message holding this
};

// GoogleTest finds this function through the type's namespace and uses it to print a case in place
// of its raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << CaseLabel(c.line);
}

// W makes a bare word and Q a quoted one. The flag keeps apart texts that read the same, such as a
// bare null and a quoted "null".
ScenarioToken W(const char* text) {
    return {text, false};
}
ScenarioToken Q(const char* text) {
    return {text, true};
}

class ScenarioTokenizer : public ::testing::TestWithParam<TokenCase> {};

TEST_P(ScenarioTokenizer, SplitsOrRefuses) {
    const TokenCase& c = GetParam();
    // Starts with a stale token, so the tokenizer has to empty the list itself. An empty line,
    // which expects no tokens, would fail otherwise.
    std::vector<ScenarioToken> tokens = {W("left over from before")};
    const auto error = TokenizeScenarioLine(c.line, tokens);
    if (c.error) {
        // Has to stop the test when there is no error, because the next line reads the message
        // through it.
        ASSERT_TRUE(error) << "accepted: " << c.line;
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
    } else {
        ASSERT_FALSE(error) << *error;
        EXPECT_EQ(tokens, c.tokens);
    }
}

// A # outside quotes starts a comment even when glued to a word, so "wait 1#glued" gives two
// tokens, while inside quotes it is plain text. A trailing carriage return counts as a blank.
// After a closing quote the rows accept a blank, a # or the end of the line, and "a"b is refused.
// An empty pair of quotes is still a token.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioTokenizer,
    ::testing::Values(
        TokenCase{"wait 2", {W("wait"), W("2")}, nullptr},
        TokenCase{"  \tpress   Menu/Play\t ", {W("press"), W("Menu/Play")}, nullptr},
        TokenCase{"frames 3\r", {W("frames"), W("3")}, nullptr}, TokenCase{"", {}, nullptr},
        TokenCase{"   ", {}, nullptr}, TokenCase{"# only a comment \"with a quote", {}, nullptr},
        TokenCase{"wait 1 # then look", {W("wait"), W("1")}, nullptr},
        TokenCase{"wait 1#glued", {W("wait"), W("1")}, nullptr},
        TokenCase{"expect text Label \"Hello, bank   world\"",
                  {W("expect"), W("text"), W("Label"), Q("Hello, bank   world")},
                  nullptr},
        TokenCase{"expect text Label \"# not a comment\"",
                  {W("expect"), W("text"), W("Label"), Q("# not a comment")},
                  nullptr},
        TokenCase{R"(expect log "say \"hi\"\nthen \\ back")",
                  {W("expect"), W("log"), Q("say \"hi\"\nthen \\ back")},
                  nullptr},
        TokenCase{"store Name string \"\"", {W("store"), W("Name"), W("string"), Q("")}, nullptr},
        TokenCase{"call A B \"x\"# note", {W("call"), W("A"), W("B"), Q("x")}, nullptr},
        TokenCase{"set A label null", {W("set"), W("A"), W("label"), W("null")}, nullptr},
        TokenCase{"expect text Label \"open", {}, "unterminated quote"},
        TokenCase{"expect text Label \"ends in a backslash\\", {}, "unterminated quote"},
        TokenCase{R"(expect log "tab \t here")", {}, "unknown escape \\t"},
        TokenCase{"expect text Label \"a\"b", {}, "closing quote must be followed by a blank"},
        TokenCase{"press Play\"Now\"", {}, "quote inside a word"}));

// Several of these texts would not survive without quotes: "# hash" would vanish as a comment, the
// empty text would give no token, and "two words" would give two.
TEST(ScenarioQuoting, ReadsBackAsTheSameSingleToken) {
    for (const char* text :
         {"", "plain", "two words", "say \"hi\"", "back\\slash", "two\nlines", "# hash"}) {
        std::vector<ScenarioToken> tokens;
        const std::string quoted = QuoteScenarioText(text);
        ASSERT_FALSE(TokenizeScenarioLine(quoted, tokens)) << quoted;
        ASSERT_EQ(tokens.size(), 1u) << quoted;
        // Even "plain" has to come back marked as quoted, so the quoting may not skip texts that
        // look harmless.
        EXPECT_EQ(tokens[0], Q(text)) << quoted;
    }
}

}  // namespace
}  // namespace vk
