#include "player/rpg_camera.h"

#include <algorithm>
#include <cmath>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/saved_numbers.h"
#include "platform/base/log.h"
#include "platform/core/first_part.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/store/save_store.h"
#include "player/camera_blockers.h"

namespace vk {

namespace {

// The settings screen keeps the horizontal turn rate here.
constexpr const char* kSensitivityKey = "Sensitivity";
constexpr float kDefaultSensitivity = 6.0f;
constexpr float kZeroDirection = 1e-5f;

// An angle as read back from a rotation, [0, 360), brought to (-180, 180].
float Signed(float degrees) {
    const float a = NormalizeAngle360(degrees);
    return a > 180.0f ? a - 360.0f : a;
}

float Axis(const Input* input, const char* name) {
    return input ? input->GetAxis(name) : 0.0f;
}

}  // namespace

float RPGCamera::SavedSensitivity(const Component& c) {
    const SaveStore* store = c.services().store;
    if (!store) return kDefaultSensitivity;
    // The settings slider only reaches 3 to 9; a value out of that range must not leave the
    // camera unturnable or spinning, and one that is no number at all means the default.
    if (!std::isfinite(store->LoadFloat(kSensitivityKey, kDefaultSensitivity)))
        return kDefaultSensitivity;
    return LoadSavedFloat(c, kSensitivityKey, kDefaultSensitivity);
}

void RPGCamera::Awake() {
    scene().RegisterInstance<RPGCamera>(this, InstancePolicy::LastWins);
    scene().events().Subscribe<CameraTurnWanted>(this, [this](const CameraTurnWanted& e) {
        if (FirstPart<RPGCamera>(scene()) == this) RotateToward(e.target);
    });
    if (target) x = target->transform().eulerAngles().y;
    y = 0.0f;
    if (services().store) xSpeed = SavedSensitivity(*this);
    if (!target) log().Warning("RPGCamera: no target to follow");
}

void RPGCamera::OnEnable() {
    // A glide or turn still running would fight the follow placement.
    scene().tweens().KillTarget(&gameObject());
    if (target) x = target->transform().eulerAngles().y;
}

void RPGCamera::Update() {
    const Input* input = services().input;
    x = NormalizeAngle360(x + Axis(input, "Mouse X") * xSpeed * kAxisScale);
    // The drag moves the pitch as it is, signed: folding the sum back into (-180, 180] would let
    // one fast drag past the upper limit come out at the lower one.
    const float pitch = ClampAngle(y, -180.0f, 180.0f);
    y = ClampPitch(pitch - Axis(input, "Mouse Y") * ySpeed * kAxisScale);
}

void RPGCamera::LateUpdate() {
    FollowTarget();
}

void RPGCamera::OnDestroy() {
    // The turn's completion calls back into this component.
    scene().tweens().KillTarget(&gameObject());
}

void RPGCamera::FollowTarget() {
    if (!target) return;
    const Quat rotation = EulerToQuat(y, x, 0.0f);
    transform().SetRotation(rotation);

    const Input* input = services().input;
    if (Axis(input, "Horizontal") != 0.0f || Axis(input, "Vertical") != 0.0f) {
        target->transform().SetRotation(EulerToQuat(0.0f, x, 0.0f));
    }

    PlaceBehind(rotation);
}

void RPGCamera::PlaceBehind(const Quat& rotation) {
    const Vec3 targetPosition = target->transform().position();
    transform().SetPosition(targetPosition - rotation * Vec3(targetSide, 0.0f, 1.0f) * distance +
                            Vec3(0.0f, targetHeight, 0.0f));
    AvoidWalls(targetPosition);
}

void RPGCamera::AvoidWalls(const Vec3& targetPosition) {
    const Vec3 from = targetPosition + Vec3(-targetSide, targetHeight, 0.0f);
    const Vec3 to = transform().position();
    const Vec3 line = to - from;
    const float length = glm::length(line);
    if (!(length > 0.0f)) return;
    // Walls, glass and people stop the camera; a column is looked past, so it must not hide
    // what stands behind it.
    const GameObject* manager = target;
    const auto wall = scene().System<PhysicsWorld>().RaycastFirst(
        from, line, length, kAllLayers, QueryTriggers::Collide,
        [manager](const RaycastHit& hit) { return BlocksTheCamera(hit, manager); });
    if (wall) transform().SetPosition(wall->point + wall->normal * kWallGap);
}

float RPGCamera::ClampAngle(float angle, float min, float max) const {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    // A pitch read back as 350 is 10 degrees up, not 350 down.
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    // Limits set the wrong way round in content must not make the clamp undefined.
    return std::clamp(angle, std::min(min, max), std::max(min, max));
}

float RPGCamera::ClampPitch(float pitch) const {
    const float lo = std::min(yMinLimit, yMaxLimit);
    const float hi = std::max(yMinLimit, yMaxLimit);
    if (std::isnan(pitch)) return std::clamp(0.0f, lo, hi);
    return std::clamp(pitch, lo, hi);
}

Quat RPGCamera::LookFromCamera(const Vec3& point) const {
    const Vec3 direction = point - transform().position();
    if (glm::length(direction) <= kZeroDirection) return transform().rotation();
    return LookRotation(glm::normalize(direction), kUp);
}

void RPGCamera::TakeAngles(const Quat& rotation) {
    const Vec3 e = QuatToEuler(rotation);
    x = e.y;
    y = Signed(e.x);
}

GameObject* RPGCamera::Player() const {
    if (auto* game = scene().Instance<GameManager>(); game && game->player) return game->player;
    return target;
}

void RPGCamera::RotateToward(GameObject* TargetObject) {
    if (!TargetObject) {
        log().Warning("RPGCamera: RotateToward without an object to look at");
        return;
    }
    const Quat look = LookFromCamera(TargetObject->transform().position());
    // The turn ends at the pitch the follow camera will hold, so the manager stays in the
    // picture and nothing jumps when following resumes.
    const Vec3 lookAngles = QuatToEuler(look);
    const Quat framed = EulerToQuat(ClampPitch(Signed(lookAngles.x)), lookAngles.y, 0.0f);
    SetEnabled(false);
    scene().tweens().KillTarget(&gameObject());

    TweenOptions options;
    options.duration = moveDuration;
    options.ease = Ease::InOutQuad;
    options.target = &gameObject();
    options.onComplete = [this, look] {
        // The manager stays upright; the look's pitch goes to the camera alone.
        if (GameObject* player = Player()) {
            player->transform().SetRotation(EulerToQuat(0.0f, QuatToEuler(look).y, 0.0f));
        }
        SetEnabled(true);
        TakeAngles(look);
        if (auto* game = scene().Instance<GameManager>()) game->ShowControls();
    };
    Transform* cam = &transform();
    // The camera turns round the manager rather than on the spot, so the manager stays in the
    // picture (and walls stay in front of the camera) all the way round.
    scene().tweens().Rotation([cam] { return cam->rotation(); },
                              [this, cam](Quat q) {
                                  cam->SetRotation(q);
                                  if (!target) return;
                                  const Vec3 e = QuatToEuler(q);
                                  PlaceBehind(EulerToQuat(ClampPitch(Signed(e.x)), e.y, 0.0f));
                              },
                              framed, std::move(options));
}

void RPGCamera::ResetCameraRotation() {
    if (!target) {
        log().Warning("RPGCamera: ResetCameraRotation without a target");
        return;
    }
    const Quat look = LookRotation(target->transform().forward(), kUp);
    transform().SetRotation(look);
    TakeAngles(look);
}

}  // namespace vk
