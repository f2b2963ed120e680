#pragma once

#include <cstdint>

namespace vk {

// The scene's one seeded generator (xoshiro128**), so the same seed and the same inputs
// replay the same game on every platform.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both bounds reachable.
    float Range(float min, float max);
    // Uniform in [0, 1], both bounds reachable.
    float Value();

    std::uint32_t NextU32();

  private:
    std::uint32_t s_[4] = {};
};

}  // namespace vk
