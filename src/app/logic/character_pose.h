#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/space.h"

namespace vk {

class Animator;
class Look;

// A character (an object with an Animator whose Look is a capsule) is drawn as a torso, two
// arms and two legs that swing from its animation parameters: "walk"/"isWalking", "run"/"Run",
// "idle", "sit" (bool or the "sit"/"stand" triggers), "talking", "Argue", "clean", the idle
// variant "Randomidle" and the states played by name ("GiveMoney", "Grab", "Sway", "Hands_up").
enum class Limb { Torso, LeftArm, RightArm, LeftLeg, RightLeg };
constexpr std::size_t kLimbCount = 5;

// What the renderer remembers of one character between frames.
struct PoseMemory {
    float time = 0.0f;    // seconds posed, for gestures that loop while a parameter holds
    float phase = 0.0f;   // the stride, radians
    float stride = 0.0f;  // 0 standing .. 1 full stride, eased so starts and stops are smooth
    bool sitting = false;
    std::string gesture;  // a state played by name, while it lasts
    float gestureTime = 0.0f;
    int seenPlayCount = 0;
    Vec3 lastPosition{0.0f};
    bool placed = false;
};

struct CharacterPose {
    // Each limb's box in the object's local space (pivot, swing, size).
    std::array<glm::mat4, kLimbCount> limbs{};
    std::array<glm::vec3, kLimbCount> colours{};
    // How far the body sinks (sitting); what hangs under the character sinks with it.
    float drop = 0.0f;
    std::string activity;  // "idle", "walk", "run", "sit", or the gesture, for the inspector
};

// How long a state played by name shows before the body returns to its loop.
constexpr float kGestureSeconds = 1.2f;

// Reads (and consumes the triggers of) the animator, advances the memory by `dt` seconds and
// poses the limbs inside the capsule `look`. `worldPosition` is where the character stands now:
// a character that moves with no walking parameter set still walks.
CharacterPose PoseCharacter(Animator& animator, PoseMemory& memory, const Look& look,
                            const Vec3& worldPosition, float dt);

}  // namespace vk
