#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vk {

// The usual Penner set; names are the enumerator names, as content files spell them.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr std::size_t kEaseCount = static_cast<std::size_t>(Ease::InOutBounce) + 1;

// Every ease in declaration order, for tables and inspectors.
extern const std::array<Ease, kEaseCount> kAllEases;

// t is clamped to [0, 1] (NaN counts as 0). The result is exactly 0 at t = 0 and exactly 1 at
// t = 1; Back and Elastic leave [0, 1] in between.
float EaseValue(Ease ease, float t);

// Exact, case-sensitive enumerator names ("OutBack"); nullopt for anything else.
std::optional<Ease> EaseFromName(std::string_view name);

// Empty for a value outside the enumeration.
std::string_view EaseName(Ease ease);

}  // namespace vk
