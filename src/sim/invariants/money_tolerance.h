#pragma once

#include <algorithm>
#include <cmath>

namespace vk {

// The cash total is a float: a sum of whole dollars may round once it grows large.
inline double MoneyTolerance(double magnitude) {
    return 0.01 + std::abs(magnitude) * 1e-6;
}

// Two amounts the rules count as the same money.
inline bool SameMoney(double a, double b) {
    return std::abs(a - b) <= MoneyTolerance(std::max(std::abs(a), std::abs(b)));
}

}  // namespace vk
