/*
 * Splits a script into scenario text and the client commands between its pieces. Each part holds
 * the scenario lines up to a client line and then that command; the last part may have none. Blank
 * lines stand in for whatever was cut out, so a message about a part still gives the line of the
 * full script.
 */
#include "app/logic/client_script.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(ClientScript, CutsAtClientLinesAndKeepsLineNumbers) {
    const std::string text =
        "start\n"
        "wait 1\n"
        "client click 100 200\n"
        "# a comment\n"
        "client screenshot \"/tmp/a b.png\"\n"
        "expect text Totalcoins \"0\"\n";
    std::string error;
    auto script = SplitClientScript(text, error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->parts.size(), 3u);
    EXPECT_EQ(script->parts[0].scenarioText, "start\nwait 1\n");
    ASSERT_TRUE(script->parts[0].then);
    EXPECT_EQ(script->parts[0].then->verb, "click");
    EXPECT_EQ(script->parts[0].then->numbers, (std::vector<float>{100, 200}));
    EXPECT_EQ(script->parts[0].then->line, 3);
    EXPECT_EQ(script->parts[1].scenarioText, "\n\n\n# a comment\n");
    // The quotes keep a path with a space together as one argument and are dropped from it.
    EXPECT_EQ(script->parts[1].then->args, std::vector<std::string>{"/tmp/a b.png"});
    // The last part's expectation is still on line 6 of its text.
    EXPECT_EQ(script->parts[2].scenarioText, "\n\n\n\n\nexpect text Totalcoins \"0\"\n\n");
    EXPECT_FALSE(script->parts[2].then);
    // Here just the two client lines turn blank, so the remaining lines keep their numbers.
    EXPECT_EQ(script->wholeScenario,
              "start\nwait 1\n\n# a comment\n\nexpect text Totalcoins \"0\"\n\n");
}

TEST(ClientScript, MalformedClientLinesNameTheirLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"client", "needs a command"},
        {"client fly 1 2", "unknown client command \"fly\""},
        {"client click 1", "takes 2 arguments"},
        {"client drag 1 2 3 4", "takes 5 arguments"},
        {"client hold 1 2 x", "\"x\" is not a number"},
        {"client key W -1", "\"-1\" is not a number of zero or more"},
        {"client screenshot", "takes 1 argument"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SplitClientScript(std::string("start\n") + c.line + "\n", error)) << c.line;
        EXPECT_EQ(error.rfind("2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
}

}  // namespace
}  // namespace vk
