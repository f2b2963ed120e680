/*
 * Drives a virtual stick with made-up pointer ids and positions. A press on the base claims the
 * stick for one pointer, and from then on only that pointer can move or release it; the value is
 * the offset from the base's centre divided by its radius.
 */
#include "app/logic/virtual_stick.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(VirtualStick, OffsetsBecomeAxesUpIsForward) {
    const ScreenRect base{100, 100, 200, 200};  // centre 200,200, radius 100
    struct Case {
        const char* name;
        Vec2 at;
        Vec2 value;
    };
    // Screen y grows downwards, so 100 above the centre reads +1. The last case is offset by (200,
    // -200), about 283 long, and is cut back to the radius of 100: 0.7071 on each axis.
    const Case cases[] = {
        {"centre", {200, 200}, {0, 0}},
        {"inside the dead zone", {205, 200}, {0, 0}},
        {"half right", {250, 200}, {0.5f, 0}},
        {"full up", {200, 100}, {0, 1}},
        {"far down is clamped", {200, 700}, {0, -1}},
        {"diagonal beyond the edge", {400, 0}, {0.7071f, 0.7071f}},
    };
    for (const Case& c : cases) {
        VirtualStick stick;
        ASSERT_TRUE(stick.TryBegin(3, Vec2(200, 200), base)) << c.name;
        stick.Move(3, c.at);
        EXPECT_NEAR(stick.value().x, c.value.x, 1e-3f) << c.name;
        EXPECT_NEAR(stick.value().y, c.value.y, 1e-3f) << c.name;
        EXPECT_LE(glm::length(stick.knobOffset()), 100.0f + 1e-3f) << c.name;
    }
}

TEST(VirtualStick, OnlyItsOwnPointerMovesOrEndsIt) {
    const ScreenRect base{100, 100, 200, 200};
    VirtualStick stick;
    EXPECT_FALSE(stick.TryBegin(1, Vec2(600, 600), base));  // off the base
    ASSERT_TRUE(stick.TryBegin(1, Vec2(200, 200), base));
    EXPECT_FALSE(stick.TryBegin(2, Vec2(200, 200), base));  // already held
    stick.Move(2, Vec2(300, 200));
    EXPECT_EQ(stick.value(), Vec2(0.0f));
    EXPECT_FALSE(stick.End(2));
    EXPECT_TRUE(stick.active());
    EXPECT_TRUE(stick.End(1));
    EXPECT_FALSE(stick.active());
    EXPECT_EQ(stick.value(), Vec2(0.0f));
    // An empty rectangle refuses even a press exactly on its corner.
    EXPECT_FALSE(stick.TryBegin(1, Vec2(0, 0), ScreenRect{0, 0, 0, 0}));  // a hidden base
}

}  // namespace
}  // namespace vk
