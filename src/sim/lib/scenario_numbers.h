#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vk {

// Whole-token number parsing for scripts: no blanks, no trailing characters, finite values.
std::optional<double> ParseScenarioNumber(std::string_view text);
std::optional<std::int64_t> ParseScenarioInteger(std::string_view text);
std::optional<std::uint64_t> ParseScenarioSeed(std::string_view text);
std::optional<bool> ParseScenarioBool(std::string_view text);

// Scripts step fixed frames of 1/60 s; a wait is rounded to the nearest frame.
constexpr double kScenarioFrameRate = 60.0;
// Far beyond any game day, and small enough that the frame count cannot overflow.
constexpr double kMaxScenarioSeconds = 1.0e7;
// The longest sponsor break a script may ask for (`video break SECONDS`).
constexpr double kMaxBreakSeconds = 600.0;
constexpr std::int64_t kMaxScenarioFrames =
    static_cast<std::int64_t>(kMaxScenarioSeconds * kScenarioFrameRate);

std::int64_t FramesForSeconds(double seconds);

}  // namespace vk
