#pragma once

#include "platform/core/reflect.h"

namespace vk {

// A bank door that swings or slides open toward the side away from whoever opens it. A swung
// door closes by itself a while after it has opened; a slid door stays open until asked.
// Doors are looks and trigger volumes only: they never block the player or the customers.
class Door : public Component {
    VK_COMPONENT(Door)
  public:
    // Seconds a swung-open door stays open before closing by itself.
    static constexpr float kAutoCloseDelay = 5.0f;

    bool IsOpen = false;
    bool IsRotatingDoor = true;
    float Speed = 1.0f;  // an animation lasts 1 / Speed seconds
    bool x_axis = false;
    float RotationAmount = 90.0f;
    float ForwardDirection = 0.0f;
    Vec3 SlideDirection = Vec3(0.0f, 0.0f, -1.0f);
    Vec3 ReverseSlideDirection = Vec3(0.0f, 0.0f, -1.0f);
    float SlideAmount = 1.9f;
    // Taken from the door's pose when it is created.
    Vec3 StartRotation = Vec3(0.0f);
    Vec3 StartPosition = Vec3(0.0f);
    Vec3 Forward = Vec3(0.0f);
    RoutineHandle AnimationRoutine;

    void Awake() override;

    void Open(Vec3 UserPosition);
    void OpenVault(Vec3 UserPosition);
    void Close();
    void CloseVault();

    bool IsAnimating() const { return AnimationRoutine.IsRunning(); }
    // A swung-open door's pending close.
    bool IsClosePending() const { return autoClose_.IsRunning(); }
    // The swing side test: the side the door turns to, +1 or -1, for someone at `UserPosition`.
    float SwingSign(const Vec3& UserPosition) const;

    static void Reflect(TypeBuilder<Door>& t);

  private:
    void StartAnimation(Routine routine);
    Routine SwingOpen(float side);
    Routine SwingClose();
    Routine Slide(Vec3 target, bool opening);

    RoutineHandle autoClose_;
};

}  // namespace vk
