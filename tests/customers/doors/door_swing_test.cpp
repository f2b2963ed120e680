#include <gtest/gtest.h>

#include "door_scene.h"

namespace vk::doors_test {
namespace {

struct DoorSwing : ::testing::Test, DoorScene {};

TEST_F(DoorSwing, OpensAwayFromTheOpenerOnEitherSide) {
    // A door at yaw 90 has its right-hand side toward -z; the side test reads the opener's
    // direction against it.
    const struct {
        const char* name;
        float yaw;
        Vec3 opener;
        float expectedSign;  // of the turn that is set up: + when right . toward >= threshold
    } cases[] = {
        {"yaw 90, opener on the right-hand side", 90.0f, {0, 0, -3}, +1.0f},
        {"yaw 90, opener on the left-hand side", 90.0f, {0, 0, 3}, -1.0f},
        {"yaw 0, opener on the right", 0.0f, {4, 0, 1}, +1.0f},
        {"yaw 0, opener on the left", 0.0f, {-4, 0, 1}, -1.0f},
        {"opener on the hinge: no direction, the threshold 0 counts it as +",
         0.0f,
         {0, 0, 0},
         +1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Door& d = MakeDoor(c.name, Vec3(0.0f), c.yaw, [](Door& door) {
            door.Speed = kQuarterPerFrame;
            door.RotationAmount = 80.0f;
        });
        EXPECT_EQ(d.SwingSign(c.opener), c.expectedSign);
        d.Open(c.opener);
        EXPECT_TRUE(d.IsOpen);
        RunAnimation(d);
        // The last pose is the one for progress 3/4 of the way to StartRotation.y +- 80.
        EXPECT_NEAR(Yaw(d), c.yaw + c.expectedSign * 60.0f, 0.01f);
    }
}

TEST_F(DoorSwing, FrontAndBackOpeningsEndOnOppositeSides) {
    Door& fromFront = MakeDoor("Front", Vec3(0.0f), 90.0f);
    Door& fromBack = MakeDoor("Back", Vec3(0.0f), 90.0f);
    fromFront.Open(Vec3(0, 0, -2));
    fromBack.Open(Vec3(0, 0, 2));
    RunAnimation(fromFront);
    RunAnimation(fromBack);
    // The panel runs along the door's forward axis; opened from the two sides it points
    // opposite ways.
    const float dot = glm::dot(fromFront.transform().forward(), fromBack.transform().forward());
    EXPECT_LT(dot, -0.99f);
}

TEST_F(DoorSwing, ThresholdOfTheSideTestMovesTheDividingLine) {
    // With ForwardDirection 0.5, an opener straight ahead (dot 0) counts as the - side.
    Door& d = MakeDoor("Door", Vec3(0.0f), 0.0f, [](Door& door) { door.ForwardDirection = 0.5f; });
    EXPECT_EQ(d.SwingSign(Vec3(0, 0, 3)), -1.0f);
    EXPECT_EQ(d.SwingSign(Vec3(3, 0, 3)), +1.0f);  // dot 0.707
}

TEST_F(DoorSwing, EachFrameSetsThePoseBeforeTheProgressGrows) {
    Door& d = MakeDoor("Door", Vec3(0.0f), 0.0f, [](Door& door) {
        door.Speed = kQuarterPerFrame;
        door.RotationAmount = 90.0f;
    });
    d.Open(Vec3(5, 0, 0));
    // The pose for t = 0 (where the door stood) is set at once, then one quarter a frame; the
    // frame on which t reaches 1 sets nothing, so the door rests 3/4 of the way.
    const float expected[] = {0.0f, 22.5f, 45.0f, 67.5f, 67.5f, 67.5f};
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_NEAR(Yaw(d), expected[frame], 0.01f);
        EXPECT_EQ(d.IsAnimating(), frame < 4);
        Step();
    }
    EXPECT_TRUE(d.IsOpen);
}

TEST_F(DoorSwing, SwingsAboutZWithXAxis) {
    Door& d = MakeDoor("Hatch", Vec3(0.0f), 0.0f, [](Door& door) {
        door.Speed = kQuarterPerFrame;
        door.x_axis = true;
        door.RotationAmount = 40.0f;
    });
    d.Open(Vec3(2, 0, 0));
    RunAnimation(d);
    EXPECT_LT(AngleTo(d, Vec3(0, 0, 30)), 0.01f);
}

TEST_F(DoorSwing, ClosesByItselfFiveSecondsAfterTheOpeningEnds) {
    Door& d = MakeDoor("Door", Vec3(0.0f), 0.0f, [](Door& door) { door.Speed = 2.0f; });
    d.Open(Vec3(3, 0, 0));
    RunAnimation(d);  // half a second
    ASSERT_TRUE(d.IsOpen);
    StepSeconds(4.9f);
    EXPECT_TRUE(d.IsOpen) << "closed before its five seconds were up";
    StepSeconds(0.2f);
    EXPECT_FALSE(d.IsOpen);
    RunAnimation(d);
    // Back near StartRotation: the close stops short by the last frame's progress.
    EXPECT_LT(AngleTo(d, d.StartRotation), 90.0f * 2.0f / 60.0f + 0.5f);
}

TEST_F(DoorSwing, ASecondOpenOrAFirstCloseOnAClosedDoorIsIgnored) {
    Door& d = MakeDoor("Door", Vec3(0.0f), 0.0f, [](Door& door) { door.Speed = kQuarterPerFrame; });
    d.Close();
    EXPECT_FALSE(d.IsAnimating());
    EXPECT_FALSE(d.IsOpen);

    d.Open(Vec3(3, 0, 0));
    Step(2);
    const float midway = Yaw(d);
    d.Open(Vec3(-3, 0, 0));  // already open: the first opening carries on to its side
    RunAnimation(d);
    EXPECT_GT(Yaw(d), midway);
    EXPECT_NEAR(Yaw(d), 67.5f, 0.01f);
}

TEST_F(DoorSwing, OpeningWhileClosingStartsFromWhereTheDoorIs) {
    Door& d = MakeDoor("Door", Vec3(0.0f), 0.0f, [](Door& door) {
        door.Speed = kQuarterPerFrame;
        door.RotationAmount = 80.0f;
    });
    d.Open(Vec3(3, 0, 0));
    RunAnimation(d);
    ASSERT_NEAR(Yaw(d), 60.0f, 0.01f);
    d.Close();
    Step(2);  // poses 60 -> 45 -> 30
    ASSERT_TRUE(d.IsAnimating());
    ASSERT_NEAR(Yaw(d), 30.0f, 0.01f);

    d.Open(Vec3(3, 0, 0));
    EXPECT_TRUE(d.IsOpen);
    EXPECT_NEAR(Yaw(d), 30.0f, 0.01f) << "jumped instead of starting where it stood";
    RunAnimation(d);
    // From 30 toward 80: 3/4 of the way.
    EXPECT_NEAR(Yaw(d), 30.0f + 0.75f * 50.0f, 0.01f);

    // The stopped close and the first opening's pending close are gone: the door now closes
    // five seconds after this second opening, not before.
    StepSeconds(4.8f);
    EXPECT_TRUE(d.IsOpen);
    StepSeconds(0.4f);
    EXPECT_FALSE(d.IsOpen);
}

TEST_F(DoorSwing, ClosingBeforeTheAutomaticCloseCancelsIt) {
    Door& d = MakeDoor("Door", Vec3(0.0f), 0.0f, [](Door& door) { door.Speed = kQuarterPerFrame; });
    d.Open(Vec3(3, 0, 0));
    RunAnimation(d);
    StepSeconds(1.0f);
    d.Close();
    RunAnimation(d);
    d.Open(Vec3(3, 0, 0));
    RunAnimation(d);
    // The first opening would have closed the door 5 s after it ended, about 4 s after this
    // reopening.
    StepSeconds(4.5f);
    EXPECT_TRUE(d.IsOpen);
}

TEST_F(DoorSwing, TakesItsStartingPoseWhenCreated) {
    Door& d = MakeDoor("Door", Vec3(2, 0, -3), -90.0f);
    EXPECT_NEAR(d.StartRotation.y, 270.0f, 0.01f);
    EXPECT_NEAR(glm::length(d.StartPosition - Vec3(2, 0, -3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(d.Forward - Vec3(0, 0, 1)), 0.0f, 1e-5f);  // right at yaw -90
}

}  // namespace
}  // namespace vk::doors_test
