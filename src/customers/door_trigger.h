#pragma once

#include "platform/core/reflect.h"

namespace vk {

// A trigger volume at the showroom gate: a car (tag "fuelpump1") driving in plays the gate's
// own "Carshowroom" animation.
class DoorTrigger : public Component {
    VK_COMPONENT(DoorTrigger)
  public:
    static constexpr const char* kCarTag = "fuelpump1";
    static constexpr const char* kGateState = "Carshowroom";

    void OnTriggerEnter(GameObject& other) override;

    static void Reflect(TypeBuilder<DoorTrigger>& t);
};

}  // namespace vk
