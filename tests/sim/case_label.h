#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace vk {

// A table case as test names show it: blanks, quotes, '#' and the like become '_', so scripts
// cannot upset the test runner's list.
inline std::string CaseLabel(std::string_view text) {
    constexpr std::size_t kMax = 72;
    std::string out;
    for (char c : text.substr(0, kMax)) {
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '/' ||
                           c == ':' || c == ',' || c == '-' || c == '+';
        out += plain ? c : '_';
    }
    return out.empty() ? "blank" : out;
}

}  // namespace vk
