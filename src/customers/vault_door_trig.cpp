/*
 * Passes the player's coming and going on to two doors, which are looked up afresh through
 * storePurchase on each event, so nothing is cached here. Other objects are ignored.
 */
#include "customers/vault_door_trig.h"

#include <array>

#include "core/store_purchase.h"
#include "customers/door.h"
#include "platform/core/scene.h"

namespace vk {

namespace {

// Either slot may be null, when the tracker, the door object or its Door component is absent, so
// callers test each one.
std::array<Door*, 2> InnerVaultDoors(Scene& scene) {
    auto* tracker = scene.Instance<storePurchase>();
    if (!tracker) return {nullptr, nullptr};
    auto door = [](GameObject* o) { return o ? o->GetComponent<Door>() : nullptr; };
    return {door(tracker->VaultDoor3), door(tracker->VaultDoor4)};
}

}  // namespace

void VaultDoorTrig::OnTriggerEnter(GameObject& other) {
    if (!other.CompareTag("Player")) return;
    const Vec3 at = other.transform().position();
    for (Door* d : InnerVaultDoors(scene())) {
        if (d) d->OpenVault(at);
    }
}

void VaultDoorTrig::OnTriggerExit(GameObject& other) {
    if (!other.CompareTag("Player")) return;
    for (Door* d : InnerVaultDoors(scene())) {
        if (d) d->CloseVault();
    }
}

void VaultDoorTrig::Reflect(TypeBuilder<VaultDoorTrig>& /*t*/) {}

}  // namespace vk
