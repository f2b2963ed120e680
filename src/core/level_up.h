#pragma once

#include "platform/core/reflect.h"

namespace vk {

class Text;

// Stages the level-up panel it sits on: its own still camera, particles and the level sound
// while shown; the player's camera and canvases come back when it is hidden. The secondary
// canvas stays active while disabled: its widgets (UIRect) are switched off.
class LevelUp : public Component {
    VK_COMPONENT(LevelUp)
  public:
    int level = 1;
    Text* levelText = nullptr;
    GameObject* stillCamera = nullptr;
    GameObject* mainCanvas = nullptr;
    GameObject* secondaryCanvas = nullptr;
    GameObject* indicator = nullptr;
    GameObject* particles = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<LevelUp>& t);

  private:
    Routine Staging();
    // Whether the panel took the screen over; only then is anything given back.
    bool staged_ = false;
};

}  // namespace vk
