/*
 * Slides doors in a bare scene and compares them with positions worked out by hand. At a quarter
 * of progress a frame the last pose is the one for 3/4, so a slide ends three quarters of the way
 * to its target. Open and Close both start from where the door is and aim at points measured from
 * StartPosition, so a zero reverse vector means going home.
 */
#include <gtest/gtest.h>

#include "door_scene.h"

namespace vk::doors_test {
namespace {

struct DoorSlide : ::testing::Test, DoorScene {
    Door& Sliding(Vec3 at, Vec3 slide, Vec3 reverse, float amount) {
        // The fields are set before the door wakes, so it takes its starting pose with them in
        // place.
        return MakeDoor("Slider", at, 0.0f, [&](Door& d) {
            d.IsRotatingDoor = false;
            d.Speed = kQuarterPerFrame;
            d.SlideDirection = slide;
            d.ReverseSlideDirection = reverse;
            d.SlideAmount = amount;
        });
    }
    static float Distance(const Door& d, Vec3 p) {
        return glm::length(d.transform().position() - p);
    }
};

TEST_F(DoorSlide, OpensAlongItsSlideAndClosesAlongItsReverse) {
    const Vec3 start(4, 0, 2);
    Door& d = Sliding(start, {-1, 0, 0}, {0, 0, 0}, 2.0f);
    d.Open(Vec3(100, 0, 100));  // where the opener stands plays no part in a slide
    EXPECT_TRUE(d.IsOpen);
    RunAnimation(d);
    // 3/4 of the way to StartPosition + SlideDirection * SlideAmount.
    EXPECT_LT(Distance(d, start + Vec3(-1.5f, 0, 0)), 1e-4f);
    EXPECT_FALSE(d.IsClosePending()) << "only swung doors close by themselves";
    StepSeconds(6.0f);
    EXPECT_TRUE(d.IsOpen);

    d.Close();
    EXPECT_FALSE(d.IsOpen);
    RunAnimation(d);
    // From 1.5 out, 3/4 of the way back to StartPosition + ReverseSlideDirection * amount.
    EXPECT_LT(Distance(d, start + Vec3(-0.375f, 0, 0)), 1e-4f);
}

TEST_F(DoorSlide, WithTheCreationDefaultsTheCloseGoesNowhere) {
    // Both vectors default to (0, 0, -1): the close slides toward where the open went.
    Door& d = MakeDoor("Slider", Vec3(0.0f), 0.0f, [](Door& door) {
        door.IsRotatingDoor = false;
        door.Speed = kQuarterPerFrame;
    });
    d.Open(Vec3(0.0f));
    RunAnimation(d);
    const Vec3 opened = d.transform().position();
    // The default amount is 1.9, so the open ends at z -1.425.
    EXPECT_LT(glm::length(opened - Vec3(0, 0, -1.9f * 0.75f)), 1e-4f);
    d.Close();
    RunAnimation(d);
    // The close aims at the same point, z -1.9, so it moves on from -1.425 to about -1.78 and
    // never toward the start.
    EXPECT_LE(d.transform().position().z, opened.z) << "a default door slid back";
}

TEST_F(DoorSlide, OpeningWhileClosingSlidesOnFromWhereItIs) {
    const Vec3 start(0, 0, 0);
    Door& d = Sliding(start, {0, 0, 1}, {0, 0, 0}, 1.0f);
    d.Open(Vec3(0.0f));
    RunAnimation(d);  // at z 0.75
    d.Close();
    Step(2);  // 0.75 -> 0.5625 -> 0.375
    ASSERT_NEAR(d.transform().position().z, 0.375f, 1e-4f);
    d.Open(Vec3(0.0f));
    // Checked before any frame runs: opening again must not make the door jump to its start.
    EXPECT_NEAR(d.transform().position().z, 0.375f, 1e-4f);
    RunAnimation(d);
    // The target is z 1, so 0.625 is left and three quarters of it leads to about 0.844. A slide
    // begun again from the start would end at 0.75.
    EXPECT_NEAR(d.transform().position().z, 0.375f + 0.75f * 0.625f, 1e-4f);
}

}  // namespace
}  // namespace vk::doors_test
