#pragma once

#include <cmath>

#include "platform/core/space.h"

namespace vk {

// Recast and Detour misbehave on NaN or infinite coordinates, so every entry point checks them.
inline bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace vk
