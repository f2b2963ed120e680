/*
 * Holds at most one component per C++ type and settles competing claims by policy. Release empties
 * slots in place, so the slot addresses that Remember caches stay valid.
 */
#include "platform/core/instance_registry.h"

namespace vk {

bool InstanceRegistry::Claim(std::type_index type, Component* c, InstancePolicy policy,
                             bool* destroySelf) {
    if (destroySelf) *destroySelf = false;
    Component*& slot = slots_[type];
    // A repeated claim by the holder succeeds under each policy, so it is never told to destroy
    // itself.
    if (!slot || slot == c || policy == InstancePolicy::LastWins) {
        slot = c;
        return true;
    }
    if (policy == InstancePolicy::DestroySecond && destroySelf) *destroySelf = true;
    return false;
}

Component* InstanceRegistry::Find(std::type_index type) const {
    auto it = slots_.find(type);
    return it == slots_.end() ? nullptr : it->second;
}

Component* InstanceRegistry::Remember(std::size_t typeSlot, const std::type_info& type) const {
    // An empty slot stands for a kind not claimed yet, so asking for it is remembered too.
    Component* const& slot = slots_.try_emplace(std::type_index(type), nullptr).first->second;
    // Asking for slot 5 first makes six entries; null ones still go through Remember.
    if (typeSlot >= bySlot_.size()) bySlot_.resize(typeSlot + 1, nullptr);
    bySlot_[typeSlot] = &slot;
    return slot;
}

void InstanceRegistry::Release(Component* c) {
    for (auto& [type, slot] : slots_) {
        if (slot == c) slot = nullptr;
    }
}

}  // namespace vk
