#pragma once

#include "platform/core/reflect.h"

namespace vk {

class Door;

// A trigger volume beside a door: while the player stands in it the door swings by
// `Rotation`; once the player has left, by -90.
class doorRotations : public Component {
    VK_COMPONENT(doorRotations)
  public:
    static constexpr float kAwayRotation = -90.0f;

    Door* Ref_door = nullptr;
    float Rotation = 90.0f;

    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;

    static void Reflect(TypeBuilder<doorRotations>& t);
};

}  // namespace vk
