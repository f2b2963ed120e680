/*
 * Poses a capsule character frame by frame and checks what its animator and its movement make it
 * do. Each call gets the animator, the look, the current position, a time step and a memory that
 * carries state from one frame to the next. The tests therefore depend on the order of calls: the
 * fixture's memory persists within a test, and a trigger is used up by the pose that reads it.
 */
#include "app/logic/character_pose.h"

#include <gtest/gtest.h>

#include "platform/media/animator.h"
#include "platform/media/look.h"
#include "support/bare_scene.h"

namespace vk {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class PoseTest : public ::testing::Test {
  protected:
    PoseTest() : object(bare.scene.Spawn("Customer")) {
        animator = &object.AddComponent<Animator>();
        look = &object.AddComponent<Look>();
        look->shape = LookShape::Capsule;
        look->size = Vec3(0.6f, 1.8f, 0.6f);
        // Half of the 1.8 m height, which puts the capsule's lower end at the object's own origin.
        look->offset = Vec3(0.0f, 0.9f, 0.0f);
    }

    // The feet's forward reach (z of the far end of a leg) over a second of posing.
    float LegTravel(Limb leg, Vec3 step = Vec3(0.0f)) {
        // Starts inside out, so the first sample replaces both ends.
        float lo = 1e9f, hi = -1e9f;
        // The position restarts at the origin on each call, but the fixture's memory carries on
        // from the last one.
        Vec3 at(0.0f);
        for (int i = 0; i < 60; ++i) {
            at += step;
            const CharacterPose pose = PoseCharacter(*animator, memory, *look, at, kDt);
            // The lower end of a limb of unit length centred on its origin; w = 1 lets the
            // matrix's translation count.
            const glm::vec4 foot =
                pose.limbs[static_cast<std::size_t>(leg)] * glm::vec4(0, -0.5f, 0, 1);
            lo = std::min(lo, foot.z);
            hi = std::max(hi, foot.z);
        }
        return hi - lo;
    }

    // Must stay above the object, which the constructor spawns from this scene: members are built
    // in declaration order.
    test::BareScene bare;
    GameObject& object;
    Animator* animator = nullptr;
    Look* look = nullptr;
    PoseMemory memory;
};

TEST_F(PoseTest, WalkingSwingsTheLegsAndStandingDoesNot) {
    EXPECT_LT(LegTravel(Limb::LeftLeg), 0.01f);
    animator->SetBool("isWalking", true);
    EXPECT_GT(LegTravel(Limb::LeftLeg), 0.3f);
    animator->SetBool("isWalking", false);
    animator->SetBool("run", true);
    PoseCharacter(*animator, memory, *look, Vec3(0.0f), kDt);
    EXPECT_EQ(PoseCharacter(*animator, memory, *look, Vec3(0.0f), kDt).activity, "run");
}

TEST_F(PoseTest, ACharacterThatMovesWalksEvenWithoutParameters) {
    EXPECT_GT(LegTravel(Limb::RightLeg, Vec3(0.0f, 0.0f, 0.03f)), 0.3f);  // 1.8 m/s
    // A jump of many metres in a frame is a warp, not a stride.
    PoseMemory fresh;
    // Gives the new memory a position to measure from; the next call is then 50 m away after 1/60
    // s.
    PoseCharacter(*animator, fresh, *look, Vec3(0.0f), kDt);
    EXPECT_EQ(PoseCharacter(*animator, fresh, *look, Vec3(50.0f, 0, 0), kDt).activity, "idle");
}

TEST_F(PoseTest, SittingLastsFromTheSitTriggerToTheStandTrigger) {
    animator->SetTrigger("sit");
    CharacterPose pose = PoseCharacter(*animator, memory, *look, Vec3(0.0f), kDt);
    EXPECT_EQ(pose.activity, "sit");
    EXPECT_GT(pose.drop, 0.2f);
    EXPECT_FALSE(animator->GetTrigger("sit"));  // consumed
    // The trigger is already gone, so sitting has to come from the memory.
    EXPECT_EQ(PoseCharacter(*animator, memory, *look, Vec3(0.0f), kDt).activity, "sit");
    animator->SetTrigger("stand");
    pose = PoseCharacter(*animator, memory, *look, Vec3(0.0f), kDt);
    EXPECT_EQ(pose.activity, "idle");
    EXPECT_EQ(pose.drop, 0.0f);
}

TEST_F(PoseTest, AStatePlayedByNameShowsForAWhile) {
    animator->Play("GiveMoney");
    const CharacterPose start = PoseCharacter(*animator, memory, *look, Vec3(0.0f), kDt);
    EXPECT_EQ(start.activity, "GiveMoney");
    CharacterPose mid;
    // Half a second of frames after the first one.
    for (int i = 0; i < 30; ++i) mid = PoseCharacter(*animator, memory, *look, Vec3(0.0f), kDt);
    // The right hand reaches forward.
    const glm::vec4 hand =
        mid.limbs[static_cast<std::size_t>(Limb::RightArm)] * glm::vec4(0, -0.5f, 0, 1);
    EXPECT_GT(hand.z, 0.4f);
    // With these, 91 frames or about 1.5 s have passed since the state was played.
    for (int i = 0; i < 60; ++i) PoseCharacter(*animator, memory, *look, Vec3(0.0f), kDt);
    EXPECT_EQ(PoseCharacter(*animator, memory, *look, Vec3(0.0f), kDt).activity, "idle");
    // Played again: shows again.
    animator->Play("GiveMoney");
    // The same name has to count as a new request even though the memory has seen it before.
    EXPECT_EQ(PoseCharacter(*animator, memory, *look, Vec3(0.0f), kDt).activity, "GiveMoney");
}

}  // namespace
}  // namespace vk
