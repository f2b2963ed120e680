#include "cash/countdown_text.h"

#include <cmath>
#include <cstdio>

namespace vk::cash {

std::string CountdownText(float secondsLeft) {
    // NaN and negatives both read as nothing left.
    const double left = secondsLeft > 0.0f ? static_cast<double>(secondsLeft) : 0.0;
    const long long whole = static_cast<long long>(std::floor(std::fmin(left, 3.6e12)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", whole / 60, whole % 60);
    return buf;
}

}  // namespace vk::cash
