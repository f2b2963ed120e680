/*
 * Hands out type numbers under a mutex and publishes them in a table that Component::KindAnswer
 * reads without locking.
 */
#include "platform/core/component_kinds.h"

#include <mutex>
#include <unordered_map>

namespace vk::component_kinds {

std::atomic<const std::type_info*> types[kSlots];

std::uint32_t SlotOf(const std::type_info& type) {
    static std::mutex lock;
    static std::unordered_map<const std::type_info*, std::uint32_t> slots;
    static std::uint32_t next = 1;
    std::lock_guard<std::mutex> hold(lock);
    auto it = slots.find(&type);
    if (it != slots.end()) return it->second;
    // Numbers 1 to 1023 can be given out; later types get 0 and are cast at each lookup.
    if (next >= kSlots) return 0;
    const std::uint32_t slot = next++;
    slots.emplace(&type, slot);
    types[slot].store(&type, std::memory_order_release);
    return slot;
}

}  // namespace vk::component_kinds
