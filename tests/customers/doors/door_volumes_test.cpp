/*
 * Drives the volumes that act on doors: a side volume that sets a door's swing angle, and a gate
 * that plays an animation. Both tests place a walker, step the scene so the overlap registers,
 * then read the result. Someone who should not count comes first, so a volume that answers to
 * anybody fails before the right visitor arrives.
 */
#include <gtest/gtest.h>

#include "customers/door_rotations.h"
#include "customers/door_trigger.h"
#include "door_scene.h"
#include "platform/media/animator.h"

namespace vk::doors_test {
namespace {

struct DoorVolumes : ::testing::Test, DoorScene {};

TEST_F(DoorVolumes, ASideVolumeSetsTheSwingWhileThePlayerStandsInIt) {
    Door& door = MakeDoor("Door", Vec3(0.0f), 0.0f, [](Door& d) { d.Speed = kQuarterPerFrame; });
    GameObject& side = Volume("Side", Vec3(3, 0, 0), Vec3(2, 2, 2));
    auto& rotations = side.AddComponent<doorRotations>();
    rotations.Ref_door = &door;
    rotations.Rotation = 45.0f;
    scene.Awaken(side);

    GameObject& customer = Walker("Customer", Vec3(3, 0, 0));
    Step();
    EXPECT_EQ(door.RotationAmount, 90.0f) << "only the player counts";

    GameObject& player = Walker("Player", Vec3(10, 0, 0));
    Step();
    EXPECT_EQ(door.RotationAmount, 90.0f);
    player.transform().SetLocalPosition(Vec3(3, 0, 0));
    Step();
    EXPECT_EQ(door.RotationAmount, 45.0f);

    // Opened from inside the volume, the door turns by the volume's angle.
    door.Open(player.transform().position());
    RunAnimation(door);
    // The last pose set is the one at progress 3/4, so the door rests at 33.75 degrees instead of
    // 45.
    EXPECT_NEAR(Yaw(door), 0.75f * 45.0f, 0.01f);

    player.transform().SetLocalPosition(Vec3(10, 0, 0));
    Step();
    EXPECT_EQ(door.RotationAmount, doorRotations::kAwayRotation);
    customer.transform().SetLocalPosition(Vec3(20, 0, 0));
    Step();
    EXPECT_EQ(door.RotationAmount, doorRotations::kAwayRotation);

    // After the player has left, the same side swings the other way.
    door.Close();
    RunAnimation(door);
    door.Open(Vec3(3, 0, 0));
    // Read after Open, which leaves the door where it stood. The close also stopped a quarter
    // short, at about 8.4 degrees, so the expected rest is 8.4 + 0.75 * (-90 - 8.4), about -65.4.
    const float from = Yaw(door);
    RunAnimation(door);
    EXPECT_NEAR(Yaw(door), from + 0.75f * (-90.0f - from), 0.01f);
}

TEST_F(DoorVolumes, TheShowroomGatePlaysItsAnimationForACar) {
    GameObject& gate = Volume("Gate", Vec3(0.0f), Vec3(4, 2, 4));
    auto& animator = gate.AddComponent<Animator>();
    gate.AddComponent<DoorTrigger>();
    scene.Awaken(gate);

    Walker("Player", Vec3(0.0f));
    Step();
    EXPECT_EQ(animator.playCount(), 0);

    Walker(DoorTrigger::kCarTag, Vec3(0.0f));
    Step();
    EXPECT_EQ(animator.playCount(), 1);
    EXPECT_EQ(animator.currentState, DoorTrigger::kGateState);
}

}  // namespace
}  // namespace vk::doors_test
