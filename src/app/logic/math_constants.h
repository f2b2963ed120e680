#pragma once

#include <numbers>

namespace vk {

// The one pi the drawing code turns angles with.
inline constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace vk
