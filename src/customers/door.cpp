#include "customers/door.h"

#include <glm/geometric.hpp>

#include "platform/core/scene.h"

namespace vk {

namespace {

// Closer than this, the opener stands on the door and no side can be told.
constexpr float kSameSpot = 0.00001f;

}  // namespace

void Door::Awake() {
    StartRotation = transform().eulerAngles();
    StartPosition = transform().position();
    Forward = transform().right();
}

float Door::SwingSign(const Vec3& UserPosition) const {
    const Vec3 toUser = UserPosition - transform().position();
    const float length = glm::length(toUser);
    const Vec3 u = length < kSameSpot ? Vec3(0.0f) : toUser / length;
    return glm::dot(Forward, u) >= ForwardDirection ? 1.0f : -1.0f;
}

void Door::Open(Vec3 UserPosition) {
    if (IsOpen) return;
    if (IsRotatingDoor) {
        StartAnimation(SwingOpen(SwingSign(UserPosition)));
    } else {
        StartAnimation(Slide(StartPosition + SlideDirection * SlideAmount, true));
    }
}

void Door::OpenVault(Vec3 UserPosition) {
    Open(UserPosition);
}

void Door::Close() {
    if (!IsOpen) return;
    if (IsRotatingDoor) {
        StartAnimation(SwingClose());
    } else {
        StartAnimation(Slide(StartPosition + ReverseSlideDirection * SlideAmount, false));
    }
}

void Door::CloseVault() {
    Close();
}

void Door::StartAnimation(Routine routine) {
    // One animation at a time: a new one takes over from wherever the door is.
    StopCoroutine(AnimationRoutine);
    autoClose_.Stop();
    AnimationRoutine = StartCoroutine(std::move(routine));
}

// Each animation sets the pose for the current progress before waiting a frame, and ends as
// soon as the progress reaches 1, so the last pose is the one just short of the end.
Routine Door::SwingOpen(float side) {
    IsOpen = true;
    const Quat from = transform().rotation();
    const float angle = side * RotationAmount;
    const Vec3 end = x_axis ? Vec3(0.0f, 0.0f, StartRotation.z + angle)
                            : Vec3(0.0f, StartRotation.y + angle, 0.0f);
    const Quat to = EulerToQuat(end);
    for (float t = 0.0f; t < 1.0f; t += deltaTime() * Speed) {
        transform().SetRotation(glm::slerp(from, to, t));
        co_await NextFrame();
    }
    // The wait is not part of the animation: the next animation of this door cancels it.
    autoClose_ = Invoke([this] { Close(); }, kAutoCloseDelay, "AutoClose");
}

Routine Door::SwingClose() {
    IsOpen = false;
    const Quat from = transform().rotation();
    const Quat to = EulerToQuat(StartRotation);
    for (float t = 0.0f; t < 1.0f; t += deltaTime() * Speed) {
        transform().SetRotation(glm::slerp(from, to, t));
        co_await NextFrame();
    }
}

Routine Door::Slide(Vec3 target, bool opening) {
    IsOpen = opening;
    const Vec3 from = transform().position();
    for (float t = 0.0f; t < 1.0f; t += deltaTime() * Speed) {
        transform().SetPosition(glm::mix(from, target, glm::clamp(t, 0.0f, 1.0f)));
        co_await NextFrame();
    }
}

void Door::Reflect(TypeBuilder<Door>& t) {
    t.field("IsOpen", &Door::IsOpen)
        .field("IsRotatingDoor", &Door::IsRotatingDoor)
        .field("Speed", &Door::Speed)
        .field("x_axis", &Door::x_axis)
        .field("RotationAmount", &Door::RotationAmount)
        .field("ForwardDirection", &Door::ForwardDirection)
        .field("SlideDirection", &Door::SlideDirection)
        .field("ReverseSlideDirection", &Door::ReverseSlideDirection)
        .field("SlideAmount", &Door::SlideAmount)
        .field("StartRotation", &Door::StartRotation)
        .field("StartPosition", &Door::StartPosition)
        .field("Forward", &Door::Forward)
        .readonly("AnimationRoutine", [](const Door& d) { return d.IsAnimating(); })
        .op("Open", &Door::Open)
        .op("OpenVault", &Door::OpenVault)
        .op("Close", &Door::Close)
        .op("CloseVault", &Door::CloseVault);
}

}  // namespace vk
