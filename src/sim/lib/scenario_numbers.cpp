/*
 * Turns script tokens into numbers and booleans, and seconds into frames. The number parsers
 * accept a token only when from_chars consumes it to the end, so "12x" or "1 " gives no value
 * rather than a partial one.
 */
#include "sim/lib/scenario_numbers.h"

#include <charconv>
#include <cmath>

namespace vk {

std::optional<double> ParseScenarioNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars takes no leading '+', which people do write.
    if (text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", which isfinite turns away; an out-of-range number
    // such as 1e999 fails through ec.
    if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseScenarioInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// No sign is accepted, so "+1" and "-1" both fail.
std::optional<std::uint64_t> ParseScenarioSeed(std::string_view text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

std::optional<bool> ParseScenarioBool(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::int64_t FramesForSeconds(double seconds) {
    // Written as a negation so that NaN also gives 0 frames. For example, 0.5 s gives 30 frames
    // and 0.008 s rounds to 0.
    if (!(seconds > 0.0)) return 0;
    // Capping before the multiplication keeps llround within range.
    if (seconds >= kMaxScenarioSeconds) return kMaxScenarioFrames;
    return std::llround(seconds * kScenarioFrameRate);
}

}  // namespace vk
