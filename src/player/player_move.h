#pragma once

#include <cstdint>

#include "platform/core/reflect.h"

namespace vk {

class CharacterController;
class Image;
class SaveStore;

// Turns the joystick axes into motion of the character's capsule: walk, sprint, gravity. The
// follow camera turns the character, so the stick moves it relative to where it faces. Also
// switches the footstep sound (the AudioSource on this object) and clears the joystick hint
// the first time the player pushes forward.
class PlayerMove : public Component {
    VK_COMPONENT(PlayerMove)
  public:
    float Walkspeed = 0.0f;  // the current ground speed; RunSpeed while sprinting
    float RunSpeed = 0.0f;
    bool IsRunning = false;
    float speedTemp = 0.0f;  // the walking speed, restored when a sprint ends
    float gravity = 20.0f;
    Vec3 moveDirection{0.0f};  // last frame's velocity
    CharacterController* controller = nullptr;
    float moveVertical = 0.0f;  // "Vertical" as read in the last grounded frame
    Image* Hand = nullptr;      // the joystick hint, may be absent

    bool Sprint() const { return IsRunning; }
    void SetSprint(bool on) { IsRunning = on; }
    float speed() const { return Walkspeed; }
    void SetSpeed(float s) { Walkspeed = s; }
    float SprintSpeed() const { return RunSpeed; }
    void SetSprintSpeed(float s) { RunSpeed = s; }

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<PlayerMove>& t);

  private:
    // The two saved settings a grounded frame reads, read again only once the store changed.
    struct SavedSettings {
        const SaveStore* store = nullptr;
        std::uint64_t changes = 0;
        bool soundOn = false;
        bool joystickOnboarded = false;
    };
    const SavedSettings& Settings(const SaveStore& store);

    // The level heading of a body turned by `rotation`, remembered for the last rotation.
    const Quat& Heading(const Quat& rotation);
    struct HeadingMemo {
        bool known = false;
        Quat of{1.0f, 0.0f, 0.0f, 0.0f};
        Quat heading{1.0f, 0.0f, 0.0f, 0.0f};
    };
    HeadingMemo heading_;

    void GroundedStep();
    void SprintButton();
    void Footsteps(bool on);

    SavedSettings settings_;
};

}  // namespace vk
