#pragma once

// How long the soak runs are. A release build plays the full length; under the address and
// undefined-behaviour sanitizers (about twenty times slower) the runs are shortened so the
// suite stays within its time. VK_SOAK_DAYS overrides the day count either way.

#include <cstdlib>
#include <string>

namespace vk {

#ifndef VK_SOAK_UNDER_SANITIZER
#define VK_SOAK_UNDER_SANITIZER 0
#endif

inline constexpr bool kSoakSanitized = VK_SOAK_UNDER_SANITIZER != 0;

// `full` in a release build, `sanitized` under the sanitizers, unless VK_SOAK_DAYS says.
inline int SoakDays(int full, int sanitized) {
    if (const char* env = std::getenv("VK_SOAK_DAYS"); env && *env) {
        const int n = std::atoi(env);
        if (n > 0) return n;
    }
    return kSoakSanitized ? sanitized : full;
}

}  // namespace vk
