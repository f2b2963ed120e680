/*
 * Names, compares, formats and parses the three kinds of value a save can hold. KindOf relies on
 * the variant's order matching StoreKind, and ParseKindName searches through KindName, so the
 * names are spelled in one place. Number conversion uses to_chars and from_chars, which ignore the
 * locale.
 */
#include "platform/store/store_value.h"

#include <bit>
#include <charconv>
#include <system_error>

namespace vk {

StoreKind KindOf(const StoreValue& value) {
    return static_cast<StoreKind>(value.index());
}

std::string_view KindName(StoreKind kind) {
    switch (kind) {
        case StoreKind::Int:
            return "int";
        case StoreKind::Float:
            return "float";
        case StoreKind::String:
            return "string";
    }
    return "unknown";
}

std::optional<StoreKind> ParseKindName(std::string_view name) {
    for (StoreKind kind : {StoreKind::Int, StoreKind::Float, StoreKind::String}) {
        if (KindName(kind) == name) return kind;
    }
    return std::nullopt;
}

bool SameStoredValue(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    // With ==, 0 and -0 would count as the same, and a NaN would differ from itself and be
    // rewritten on each store.
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

std::string FormatFloat(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{}) return "nan";  // cannot happen with this buffer size
    return std::string(buf, end);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use: "12x" gives 12 with ptr at the x, so
    // the text is refused. 2147483648 fails through ec.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "inf" and "nan" are accepted, so callers that need a finite number must check for it.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace vk
