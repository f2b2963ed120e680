#pragma once

#include "platform/core/reflect.h"

namespace vk {

// Sits on an object whose hiding must end the player's pick and drop holds (the buttons'
// panel), so a hold never outlives the button the player was holding.
class Cashbutton_disable : public Component {
    VK_COMPONENT(Cashbutton_disable)
  public:
    void OnDisable() override;

    static void Reflect(TypeBuilder<Cashbutton_disable>& t);
};

}  // namespace vk
