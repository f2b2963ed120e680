#pragma once

#include "platform/core/reflect.h"

namespace vk {

class Animator;

// Chooses the character's walk, run or idle animation from the joystick and the sprint state.
class PlayerAnimationC : public Component {
    VK_COMPONENT(PlayerAnimationC)
  public:
    bool b_Animator = false;  // animation is driven only when set
    float runMaxAnimationSpeed = 1.0f;
    bool Not_run = false;             // no usable run animation: a sprint plays "walk" faster
    GameObject* player = nullptr;     // carries the CharacterController and PlayerMove
    GameObject* mainModel = nullptr;  // carries the Animator
    GameObject* Handimage = nullptr;  // may be absent
    float moveVertical = 0.0f;

    static constexpr float kDeadZone = 0.01f;
    static constexpr float kWalkForSprintSpeed = 1.3f;

    void Start() override;
    void Update() override;

    void AnimationSpeedSet();

    static void Reflect(TypeBuilder<PlayerAnimationC>& t);

  private:
    Animator* ModelAnimator();
    void Moving(Animator& animator, bool forward);
};

}  // namespace vk
