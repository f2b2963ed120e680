#pragma once

#include "platform/core/reflect.h"
#include "platform/tween/tween_options.h"

namespace vk {

// The follow camera: orbits behind the manager from the look drag, turns the manager to its
// heading while the stick is used and is pulled in front of walls tagged "Wall", glass and
// people (camera_blockers.h). Switching the
// component off leaves the camera wherever a view glide or turn puts it. One per scene,
// reachable as Instance<RPGCamera>().
class RPGCamera : public Component {
    VK_COMPONENT(RPGCamera)
  public:
    static constexpr const char* kWallTag = "Wall";
    // How far in front of a wall's surface the camera stops.
    static constexpr float kWallGap = 0.1f;
    // Turn rates are per unit of look axis per frame, scaled by this.
    static constexpr float kAxisScale = 0.02f;

    GameObject* target = nullptr;
    float targetHeight = 1.2f;
    float targetSide = -0.15f;  // in units of distance; negative puts the camera to the right
    float distance = 4.0f;
    float xSpeed = 250.0f;  // replaced by the saved sensitivity
    float ySpeed = 120.0f;
    float yMinLimit = -10.0f;
    float yMaxLimit = 70.0f;
    float moveDuration = 1.0f;
    float x = 0.0f;  // yaw, degrees
    float y = 0.0f;  // pitch, degrees; negative looks up

    // The turn rate the settings saved under "Sensitivity", 3 to 9 (6 when unset or unreadable).
    static float SavedSensitivity(const Component& c);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Turns the camera to look at `TargetObject`, orbiting round the manager as it turns, then
    // turns the manager the same way and resumes following.
    void RotateToward(GameObject* TargetObject);
    // Points the camera along the target's forward and takes yaw and pitch from it.
    void ResetCameraRotation();
    // Clamps a pitch to [min, max]; angles read back from a rotation lie in [0, 360), so
    // 350 stands for -10.
    float ClampAngle(float angle, float min, float max) const;
    // Clamps a signed pitch to the limits, however far past them it lies.
    float ClampPitch(float pitch) const;

    // The rotation that looks from the camera toward `point`; the current one when the point
    // is where the camera is.
    Quat LookFromCamera(const Vec3& point) const;
    // Takes yaw and pitch from a rotation, pitch as a signed angle.
    void TakeAngles(const Quat& rotation);

    static void Reflect(TypeBuilder<RPGCamera>& t) {
        t.field("target", &RPGCamera::target)
            .field("targetHeight", &RPGCamera::targetHeight)
            .field("targetSide", &RPGCamera::targetSide)
            .field("distance", &RPGCamera::distance)
            .field("xSpeed", &RPGCamera::xSpeed)
            .field("ySpeed", &RPGCamera::ySpeed)
            .field("yMinLimit", &RPGCamera::yMinLimit)
            .field("yMaxLimit", &RPGCamera::yMaxLimit)
            .field("moveDuration", &RPGCamera::moveDuration)
            .field("x", &RPGCamera::x)
            .field("y", &RPGCamera::y)
            .op("RotateToward", &RPGCamera::RotateToward)
            .op("ResetCameraRotation", &RPGCamera::ResetCameraRotation)
            .op("ClampAngle", &RPGCamera::ClampAngle);
    }

  private:
    GameObject* Player() const;
    void FollowTarget();
    // The follow placement for `rotation`: behind the target, then in front of what blocks.
    void PlaceBehind(const Quat& rotation);
    void AvoidWalls(const Vec3& targetPosition);
};

}  // namespace vk
