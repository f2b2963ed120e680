#pragma once

#include <optional>
#include <string_view>

namespace vk {

// The whole number a terminal amount text stands for: one or more decimal digits that fit an
// int. Signs, spaces, fractions and overflowing texts give nothing, so a bad amount in a
// customer template can never move money.
std::optional<int> ParseWholeAmount(std::string_view text);

}  // namespace vk
