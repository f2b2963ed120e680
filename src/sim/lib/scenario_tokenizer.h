#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

struct ScenarioToken {
    std::string text;
    bool quoted = false;  // written in double quotes: never a keyword such as null

    bool operator==(const ScenarioToken&) const = default;
};

// Splits one script line into tokens. Blanks separate tokens, `#` outside quotes starts a
// comment, and a double-quoted token may hold blanks and the escapes \" \n \\. Returns what is
// wrong with the line, or nothing when it is well formed.
std::optional<std::string> TokenizeScenarioLine(std::string_view line,
                                                std::vector<ScenarioToken>& tokens);

// `text` in double quotes with the same escapes, so a message shows what a script would write.
std::string QuoteScenarioText(std::string_view text);

// A message that quotes script text, with control bytes made harmless as the save's messages
// make them: tab, newline and carriage return become blanks, other control bytes '?'.
std::string CleanScenarioMessage(std::string_view message);

}  // namespace vk
