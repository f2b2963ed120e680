#pragma once

#include "platform/core/reflect.h"

namespace vk {

// A trigger volume in the vault doorway: the inner vault doors (the onboarding's VaultDoor3
// and VaultDoor4) open while the player stands in it and close when the player leaves.
class VaultDoorTrig : public Component {
    VK_COMPONENT(VaultDoorTrig)
  public:
    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;

    static void Reflect(TypeBuilder<VaultDoorTrig>& t);
};

}  // namespace vk
