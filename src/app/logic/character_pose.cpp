/*
 * Poses a character procedurally, once per frame, from its animator's parameters, its measured
 * movement and what is remembered from the frame before. The memory is brought up to date first:
 * speed, sitting, gesture and stride. Arm, leg and trunk angles are then chosen in layers, where a
 * later layer overwrites an earlier one. Last, the angles become one box matrix per limb, sized
 * from the look. Each character needs its own memory, since stride and gesture time carry over
 * between calls.
 */
#include "app/logic/character_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "app/logic/math_constants.h"
#include "platform/media/animator.h"
#include "platform/media/look.h"

namespace vk {
namespace {

// Below this measured speed (m/s) a character with no walking parameter stands.
constexpr float kMovingSpeed = 0.3f;

float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}

// A limb hanging from `pivot`, swung forward by `swing` degrees (about x) and out by `spread`
// degrees (about z), `length` long.
glm::mat4 LimbBox(const Vec3& pivot, float swing, float spread, float length, float thickX,
                  float thickZ) {
    // The matrices act from the last to the first: the box is sized, lowered by half its length so
    // its top sits on the pivot, swung, spread, then moved into place. With length 0.8 and a swing
    // of 90 the far end goes from 0.8 below the pivot to 0.8 in front of it.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pivot);
    m = glm::rotate(m, Radians(spread), Vec3(0.0f, 0.0f, 1.0f));
    // Positive swing moves the far end forward (+z): the limb's down axis turns towards z.
    m = glm::rotate(m, -Radians(swing), Vec3(1.0f, 0.0f, 0.0f));
    m = glm::translate(m, Vec3(0.0f, -length * 0.5f, 0.0f));
    return glm::scale(m, Vec3(thickX, length, thickZ));
}

// 0 -> 1 -> 0 over a gesture: up quickly, hold, down.
float GestureCurve(float t) {
    // With a gesture of 1.2 s the rise takes 0.3 s, the hold lasts until 0.9 s and the fall ends
    // at 1.2 s. At t = 0.15 the result is 0.5.
    const float u = std::clamp(t / kGestureSeconds, 0.0f, 1.0f);
    if (u < 0.25f) return u / 0.25f;
    if (u > 0.75f) return (1.0f - u) / 0.25f;
    return 1.0f;
}

}  // namespace

CharacterPose PoseCharacter(Animator& animator, PoseMemory& memory, const Look& look,
                            const Vec3& worldPosition, float dt) {
    CharacterPose pose;
    // `dt` is added into values that persist, so a single NaN would stay in the memory. The cap
    // keeps one long frame from skipping through a gesture.
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.25f) : 0.0f;

    float measured = 0.0f;
    // On the first call there is no earlier position to compare with, and a zero `dt` would divide
    // by zero. Only x and z count, so falling or rising is not walking.
    if (memory.placed && dt > 0.0f) {
        const Vec3 step = worldPosition - memory.lastPosition;
        measured = std::sqrt(step.x * step.x + step.z * step.z) / dt;
        // A teleport (spawn, warp) is no stride.
        if (measured > 20.0f) measured = 0.0f;
    }
    memory.lastPosition = worldPosition;
    memory.placed = true;
    memory.time = std::fmod(memory.time + dt, 3600.0f);

    // "stand" is read second, so it wins when both triggers are set in one frame.
    if (animator.ConsumeTrigger("sit")) memory.sitting = true;
    if (animator.ConsumeTrigger("stand")) memory.sitting = false;
    // Comparing the count, not the state's name, lets the same state played twice in a row restart
    // its gesture.
    if (animator.playCount() != memory.seenPlayCount) {
        memory.seenPlayCount = animator.playCount();
        memory.gesture = animator.currentState;
        memory.gestureTime = 0.0f;
    } else if (!memory.gesture.empty()) {
        memory.gestureTime += dt;
        // Raised hands outlast the usual time for as long as that state stays current.
        const bool held = memory.gesture == "Hands_up" && animator.currentState == "Hands_up";
        if (memory.gestureTime > kGestureSeconds && !held) memory.gesture.clear();
    }

    const bool sitting = memory.sitting || animator.GetBool("sit");
    const bool running = !sitting && (animator.GetBool("run") || animator.GetBool("Run") ||
                                      animator.currentState == "HumanoidRun");
    const bool walking =
        !sitting && !running &&
        (animator.GetBool("walk") || animator.GetBool("isWalking") || measured > kMovingSpeed);
    // Full leg cycles per second. The floor of 0.1 keeps the legs moving when the animator's speed
    // is zero or negative.
    const float rate = (running ? 2.6f : 1.8f) * std::max(animator.speed, 0.1f);
    const float target = running || walking ? 1.0f : 0.0f;
    // The stride changes by at most 5 per second, so a full start or stop takes 0.2 s. The phase
    // keeps turning until the stride reaches 0, which lets the legs fade out and not freeze in
    // mid-step.
    memory.stride += std::clamp(target - memory.stride, -dt * 5.0f, dt * 5.0f);
    if (memory.stride > 0.0f)
        memory.phase = std::fmod(memory.phase + dt * rate * 2.0f * kPi, 2.0f * kPi);
    const float s = std::sin(memory.phase) * memory.stride;

    float legSwing = (running ? 50.0f : 30.0f) * s;
    float armSwing = (running ? 45.0f : 25.0f) * s;
    // Each arm swings against the leg on its own side.
    float leftArm = -armSwing;
    float rightArm = armSwing;
    // How far each arm hangs out from the body, degrees.
    float leftArmOut = 6.0f;
    float rightArmOut = 6.0f;
    float lean = running ? 10.0f * memory.stride : 0.0f;
    float roll = 0.0f;

    pose.activity = sitting ? "sit" : running ? "run" : walking ? "walk" : "idle";
    if (!walking && !running && !sitting) {
        // Idle variants: 1 arms folded, 2 hands on hips, 3 on the phone.
        switch (animator.GetInteger("Randomidle")) {
            case 1:
                leftArm = rightArm = 40.0f;
                leftArmOut = rightArmOut = 25.0f;
                break;
            case 2:
                leftArmOut = rightArmOut = 35.0f;
                break;
            case 3:
                rightArm = 130.0f;
                rightArmOut = 15.0f;
                break;
            default:
                break;
        }
    }
    // These layers are not exclusive: "Argue" replaces the arms set by "talking", "clean" replaces
    // both, and a gesture is applied last.
    if (animator.GetBool("talking")) {
        rightArm = 30.0f + 15.0f * std::sin(memory.time * 6.0f);
    }
    if (animator.GetBool("Argue")) {
        const float wave = std::sin(memory.time * 7.0f);
        leftArm = 60.0f + 30.0f * wave;
        rightArm = 60.0f - 30.0f * wave;
    }
    if (animator.GetBool("clean")) {
        leftArm = rightArm = 50.0f;
        roll = 8.0f * std::sin(memory.time * 4.0f);
    }
    if (!memory.gesture.empty()) {
        const float k = GestureCurve(memory.gestureTime);
        if (memory.gesture == "Hands_up") {
            leftArm = rightArm = 170.0f * std::min(1.0f, memory.gestureTime * 4.0f);
        } else if (memory.gesture == "Sway") {
            roll = 10.0f * std::sin(memory.gestureTime * 8.0f) * k;
        } else {
            // Handing over or taking something: the right hand reaches forward.
            rightArm = rightArm + (80.0f - rightArm) * k;
        }
        pose.activity = memory.gesture;
    }

    // The minimums keep a flat or zero-sized look from collapsing the limb matrices.
    const float w = std::max(look.size.x, 0.05f);
    const float h = std::max(look.size.y, 0.1f);
    const float base = look.offset.y - h * 0.5f;
    const Vec3 side(look.offset.x, 0.0f, look.offset.z);
    if (sitting) {
        pose.drop = 0.2f * h;
        legSwing = 85.0f;
    }
    const float drop = pose.drop;
    // Hip height equals leg length, so a straight standing leg ends at `base`. With h = 2 and no
    // offset, base is -1, the hip -0.04 and the leg 0.96 long.
    const float hip = base + 0.48f * h - drop;
    const float shoulder = base + 0.82f * h - drop;
    const float legLength = 0.48f * h;
    const float armLength = 0.38f * h;

    // The trunk turns about a point just below the hip and is then raised by half its height of
    // 0.38h. Arms and legs hang from their own pivots, so lean and roll move the trunk alone.
    glm::mat4 torso = glm::translate(glm::mat4(1.0f), side + Vec3(0.0f, hip - 0.02f * h, 0.0f));
    torso = glm::rotate(torso, Radians(roll), Vec3(0.0f, 0.0f, 1.0f));
    torso = glm::rotate(torso, Radians(lean), Vec3(1.0f, 0.0f, 0.0f));
    torso = glm::translate(torso, Vec3(0.0f, 0.19f * h, 0.0f));
    pose.limbs[static_cast<std::size_t>(Limb::Torso)] =
        glm::scale(torso, Vec3(0.82f * w, 0.38f * h, 0.52f * w));

    const float legX = 0.2f * w;
    const float armX = 0.5f * w;
    pose.limbs[static_cast<std::size_t>(Limb::LeftLeg)] =
        LimbBox(side + Vec3(-legX, hip, 0.0f), legSwing, 0.0f, legLength, 0.3f * w, 0.32f * w);
    // Walking legs mirror each other, but when seated both must point forward.
    pose.limbs[static_cast<std::size_t>(Limb::RightLeg)] =
        LimbBox(side + Vec3(legX, hip, 0.0f), sitting ? legSwing : -legSwing, 0.0f, legLength,
                0.3f * w, 0.32f * w);
    // A positive spread moves the far end towards +x, so the left arm needs the negated angle to
    // hang outwards.
    pose.limbs[static_cast<std::size_t>(Limb::LeftArm)] = LimbBox(
        side + Vec3(-armX, shoulder, 0.0f), leftArm, -leftArmOut, armLength, 0.22f * w, 0.24f * w);
    pose.limbs[static_cast<std::size_t>(Limb::RightArm)] = LimbBox(
        side + Vec3(armX, shoulder, 0.0f), rightArm, rightArmOut, armLength, 0.22f * w, 0.24f * w);

    const glm::vec3 c = look.color;
    pose.colours[static_cast<std::size_t>(Limb::Torso)] = c;
    pose.colours[static_cast<std::size_t>(Limb::LeftArm)] = c * 0.85f;
    pose.colours[static_cast<std::size_t>(Limb::RightArm)] = c * 0.85f;
    pose.colours[static_cast<std::size_t>(Limb::LeftLeg)] = c * 0.55f;
    pose.colours[static_cast<std::size_t>(Limb::RightLeg)] = c * 0.55f;
    return pose;
}

}  // namespace vk
