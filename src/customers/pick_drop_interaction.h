#pragma once

#include "platform/core/reflect.h"

namespace vk {

// The pointer over a deposit tray: every frame a ray from the main camera through the pointer.
// Trays tagged "DepositTray" carry no IInteractable, so the answer is always "not here": the
// tray's highlight goes off and the pick and drop buttons hide.
class PickDropInteraction : public Component {
    VK_COMPONENT(PickDropInteraction)
  public:
    float rayDistance = 5.0f;
    int interactable = 1 << 8;  // layer mask

    void Update() override;

    static void Reflect(TypeBuilder<PickDropInteraction>& t);
};

}  // namespace vk
