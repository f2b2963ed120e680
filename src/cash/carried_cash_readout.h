#pragma once

#include "platform/core/reflect.h"

namespace vk {

class PlayerObjectHolderManager;
class Text;

// The cash in the player's hands as a number on the HUD: `Panel` shows while anything is
// carried, `Amount` reads "$" and the amount. Seen from behind, the stack on the tray is hard
// to count; this says it.
class CarriedCashReadout : public Component {
    VK_COMPONENT(CarriedCashReadout)
  public:
    PlayerObjectHolderManager* Holder = nullptr;
    GameObject* Panel = nullptr;
    Text* Amount = nullptr;

    void LateUpdate() override;

    static void Reflect(TypeBuilder<CarriedCashReadout>& t);

  private:
    int shown_ = -1;  // the amount on show, -1 before the first frame
};

}  // namespace vk
