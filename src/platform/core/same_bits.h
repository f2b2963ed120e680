// Equality bit for bit: a write of -0 over 0 (or of another NaN) counts as a change, and the same
// bits always mean the same value, which caches keyed on floats need.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace vk {

template <class T>
bool SameBits(const T& a, const T& b) {
    using Words = std::array<std::uint32_t, sizeof(T) / sizeof(std::uint32_t)>;
    static_assert(sizeof(T) % sizeof(std::uint32_t) == 0);
    return std::bit_cast<Words>(a) == std::bit_cast<Words>(b);
}

}  // namespace vk
