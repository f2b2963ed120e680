/*
 * Turns digit text into an int, refusing everything else.
 */
#include "customers/whole_amount.h"

#include <limits>

namespace vk {

std::optional<int> ParseWholeAmount(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
        // Checking after each digit keeps value itself from overflowing: with a 32-bit int,
        // 2147483648 stops here.
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace vk
