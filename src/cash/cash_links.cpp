/*
 * Small helpers for the cash code: a null-tolerant visibility switch and integer sums that avoid
 * overflow midway.
 */
#include "cash/cash_links.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/scene.h"

namespace vk::cash {

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

int SaturatingAdd(int a, int b) {
    // Widened first, so INT_MAX + 1 is clamped to INT_MAX.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

int PercentOf(int amount, int percent) {
    // Multiplies before dividing and drops the fraction: 15 percent of 50 is 7.
    return static_cast<int>(static_cast<std::int64_t>(amount) * percent / 100);
}

}  // namespace vk::cash
