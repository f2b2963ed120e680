// The scenario parser over arbitrary bytes. Beyond not crashing, what it accepts must be what it
// says: each token quoted back reads as the same token, and an error names a line of the text.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_entries.h"
#include "sim/lib/scenario_script.h"
#include "sim/lib/scenario_tokenizer.h"

namespace vk::fuzz {

Outcome Scenario(const std::uint8_t* data, std::size_t size) {
    Outcome outcome = Outcome::Taken;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ScenarioCommand> commands;
    for (const bool started : {false, true}) {
        ScenarioParseOptions options;
        options.startedAlready = started;
        const auto error = ParseScenario(text, options, commands);
        const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        if (error && (error->line < 1 || error->line > lines)) Finding("error line out of range");
        if (error && error->message.empty()) Finding("error without a message");
        if (error) {
            if (!started) outcome = Outcome::Refused;
            continue;
        }
        for (const ScenarioCommand& cmd : commands) {
            if (cmd.line < 1 || cmd.line > lines) Finding("command line out of range");
            std::vector<ScenarioToken> back;
            for (const ScenarioToken& token : cmd.args) {
                if (!token.quoted) continue;
                const std::string quoted = QuoteScenarioText(token.text);
                if (TokenizeScenarioLine(quoted, back) || back.size() != 1 ||
                    back[0].text != token.text || !back[0].quoted) {
                    Finding("a quoted token does not read back as itself");
                }
            }
        }
    }
    return outcome;
}

}  // namespace vk::fuzz
