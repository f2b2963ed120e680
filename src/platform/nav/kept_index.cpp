/*
 * Adds or overwrites a key by linear probing, doubling the table first whenever the new key could
 * fill more than half of it.
 */
#include "platform/nav/kept_index.h"

namespace vk {

void KeptIndex::Put(std::uint64_t key, int value) {
    // A 129th key turns 256 slots into 512; Find needs empty slots to end a miss.
    if ((kept_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (!s.held) continue;
            std::size_t j = SlotOf(s.key, mask);
            while (slots_[j].held) j = (j + 1) & mask;
            slots_[j] = s;
        }
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = SlotOf(key, mask);
    while (slots_[i].held && slots_[i].key != key) i = (i + 1) & mask;
    if (!slots_[i].held) ++kept_;
    slots_[i] = Slot{key, value, true};
}

}  // namespace vk
