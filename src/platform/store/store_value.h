#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vk {

enum class StoreKind { Int, Float, String };

// The variant's index order matches StoreKind.
using StoreValue = std::variant<std::int32_t, float, std::string>;

StoreKind KindOf(const StoreValue& value);

// "int", "float" or "string": the names the save file and the save tool use.
std::string_view KindName(StoreKind kind);
std::optional<StoreKind> ParseKindName(std::string_view name);

// Identical for saving purposes: same kind and, for floats, the same bits (so -0 vs 0 and NaN
// are told apart correctly).
bool SameStoredValue(const StoreValue& a, const StoreValue& b);

// Shortest text that reads back to exactly the same float ("0.1", "-0", "inf", "nan").
std::string FormatFloat(float value);

// Whole-text parses: no blanks, no trailing characters, no out-of-range values.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace vk
