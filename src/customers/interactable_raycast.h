#pragma once

#include "platform/core/reflect.h"

namespace vk {

// The player's look ray: what the player is looking at within reach. For now only the slot
// the rest of the game reads (a desk's "CashTray", the ATM, an interaction point); the ray
// that fills it from the camera every frame comes with the interaction points. Scenario
// scripts set it with `look PATH`.
class interactableRaycast : public Component {
    VK_COMPONENT(interactableRaycast)
  public:
    GameObject* currentItem = nullptr;  // the object looked at, or none

    static void Reflect(TypeBuilder<interactableRaycast>& t);
};

}  // namespace vk
