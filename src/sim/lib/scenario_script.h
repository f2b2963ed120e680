#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/lib/scenario_tokenizer.h"

namespace vk {

// One script command: "wait 2" has verb "wait"; "expect store Coins int 5" has verb
// "expect store" and the arguments after the subject word.
struct ScenarioCommand {
    int line = 0;
    std::string verb;
    std::vector<ScenarioToken> args;

    const std::string& arg(std::size_t i) const { return args[i].text; }
};

struct ScenarioParseError {
    int line = 0;
    std::string message;
};

struct ScenarioParseOptions {
    // The game was started before the script runs (a test that starts it in code).
    bool startedAlready = false;
};

// Reads a whole script and checks everything that can be checked without running it: known
// commands, argument counts, numbers and keywords, and the order rules (what needs `start`,
// what may follow `quit`). A script that fails here runs nothing.
std::optional<ScenarioParseError> ParseScenario(std::string_view text,
                                                const ScenarioParseOptions& options,
                                                std::vector<ScenarioCommand>& commands);

// NAME in `let NAME ...` and `$NAME`: letters, digits and _, not starting with a digit.
bool IsScenarioVariableName(std::string_view name);

// Axis and button names the game reads, so a misspelt one fails instead of doing nothing.
const std::vector<std::string>& ScenarioAxisNames();
const std::vector<std::string>& ScenarioButtonNames();

}  // namespace vk
