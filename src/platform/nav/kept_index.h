#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk {

// What the navigation steps keep, found by a 64-bit key (a polygon, a pair of them): open
// addressing into ints, typically indices into the keeper's own records.
class KeptIndex {
  public:
    KeptIndex() : slots_(kFirstSlots) {}

    int* Find(std::uint64_t key) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (!s.held) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    void Put(std::uint64_t key, int value);
    void Clear() {
        slots_.assign(kFirstSlots, Slot{});
        kept_ = 0;
    }
    std::size_t size() const { return kept_; }

    static std::uint64_t Pair(std::uint32_t a, std::uint32_t b) {
        return (static_cast<std::uint64_t>(a) << 32) | b;
    }

  private:
    static constexpr std::size_t kFirstSlots = 256;
    struct Slot {
        std::uint64_t key = 0;
        int value = 0;
        bool held = false;
    };
    static std::size_t SlotOf(std::uint64_t key, std::size_t mask) {
        std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
        h ^= h >> 31;
        return static_cast<std::size_t>(h) & mask;
    }

    std::vector<Slot> slots_;
    std::size_t kept_ = 0;
};

}  // namespace vk
