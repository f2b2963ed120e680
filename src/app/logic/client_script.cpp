/*
 * Splits a script that mixes scenario lines with `client` lines into parts, each holding scenario
 * text and the client command to run after it. Every client line is checked against a table of
 * verbs and argument counts, and the first bad one ends the split with an error that starts with
 * its line number. Blank lines stand in for whatever was removed, so line numbers counted in any
 * part match the full script.
 */
#include "app/logic/client_script.h"

#include <array>
#include <charconv>
#include <cmath>

#include "sim/lib/scenario_tokenizer.h"

namespace vk {
namespace {

struct Shape {
    const char* verb;
    std::size_t numbers;  // numeric arguments
    bool textFirst;       // a word before the numbers (key name, file)
};
// The table drives the argument checks, but the verbs are also written out in two error messages
// below, which must be kept in step with it.
constexpr std::array<Shape, 5> kShapes{{
    {"click", 2, false},
    {"hold", 3, false},
    {"drag", 5, false},
    {"key", 1, true},
    {"screenshot", 0, true},
}};

// from_chars also reads "inf" and "nan", hence the test for a finite value.
std::optional<float> Number(const std::string& s) {
    float v = 0.0f;
    const auto* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<ClientScript> SplitClientScript(std::string_view text, std::string& error) {
    ClientScript script;
    ClientScriptPart current;
    std::string blanks;  // the lines before the current part, as empty lines
    int lineNo = 0;
    std::size_t pos = 0;
    // `<=` lets an empty text, or the empty line after a final newline, still go round once.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::vector<ScenarioToken> tokens;
        // A line the tokenizer reports a problem with, or one whose first word is a quoted
        // "client", stays in the scenario text.
        const bool isClient = !TokenizeScenarioLine(line, tokens) && !tokens.empty() &&
                              !tokens[0].quoted && tokens[0].text == "client";
        if (!isClient) {
            current.scenarioText.append(line);
            current.scenarioText += '\n';
            script.wholeScenario.append(line);
            script.wholeScenario += '\n';
            if (end == text.size()) break;
            continue;
        }
        script.wholeScenario += '\n';
        const std::string where = std::to_string(lineNo) + ": ";
        if (tokens.size() < 2) {
            error = where + "client needs a command (click, hold, drag, key, screenshot)";
            return std::nullopt;
        }
        ClientCommand cmd;
        cmd.line = lineNo;
        cmd.verb = tokens[1].text;
        const Shape* shape = nullptr;
        for (const Shape& s : kShapes) {
            if (cmd.verb == s.verb) shape = &s;
        }
        if (!shape) {
            error = where + "unknown client command \"" + cmd.verb +
                    "\" (click, hold, drag, key, screenshot)";
            return std::nullopt;
        }
        const std::size_t wanted = shape->numbers + (shape->textFirst ? 1 : 0);
        if (tokens.size() - 2 != wanted) {
            error = where + "client " + cmd.verb + " takes " + std::to_string(wanted) +
                    " argument" + (wanted == 1 ? "" : "s");
            return std::nullopt;
        }
        for (std::size_t i = 2; i < tokens.size(); ++i) {
            cmd.args.push_back(tokens[i].text);
            // The leading word goes into `args` only: `client key E 0.5` gives args "E" and "0.5"
            // but the single number 0.5.
            if (shape->textFirst && i == 2) continue;
            auto n = Number(tokens[i].text);
            if (!n || *n < 0.0f) {
                error = where + "client " + cmd.verb + ": \"" + tokens[i].text +
                        "\" is not a number of zero or more";
                return std::nullopt;
            }
            cmd.numbers.push_back(*n);
        }
        current.then = cmd;
        script.parts.push_back(std::move(current));
        // The next part starts with the lines so far left blank.
        blanks.assign(static_cast<std::size_t>(lineNo), '\n');
        current = ClientScriptPart{};
        current.scenarioText = blanks;
        if (end == text.size()) break;
    }
    // The remaining text is added even if blank, with no command set, so n client commands give n
    // + 1 parts.
    script.parts.push_back(std::move(current));
    return script;
}

}  // namespace vk
