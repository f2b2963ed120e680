#include "app/logic/screen_markers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/camera.h"
#include "support/bare_scene.h"

namespace vk {
namespace {

TEST(EdgeArrow, ShowsOnlyForPointsOffTheScreen) {
    struct Case {
        const char* name;
        Vec3 screen;
        bool show;
        Vec2 at;
    };
    const Case cases[] = {
        {"in view", {640, 360, 5}, false, {}},
        {"far right", {3000, 360, 5}, true, {1280 - 40, 360}},
        {"above", {640, -500, 5}, true, {640, 40}},
        // Behind the camera the projection mirrors: a point that projects left lies right.
        {"behind, projecting left", {100, 350, -5}, true, {1280 - 40, 371.1f}},
    };
    for (const Case& c : cases) {
        const EdgeArrow a = PlaceEdgeArrow(c.screen, 1280, 720, 40);
        EXPECT_EQ(a.show, c.show) << c.name;
        if (!c.show) continue;
        EXPECT_NEAR(a.at.x, c.at.x, 1.0f) << c.name;
        EXPECT_NEAR(a.at.y, c.at.y, 1.0f) << c.name;
    }
    EXPECT_NEAR(PlaceEdgeArrow({3000, 360, 5}, 1280, 720, 40).angle, 0.0f, 1e-4f);
}

TEST(LabelSpot, NearTextsAreLargerAndFarOrBehindOnesHidden) {
    test::BareScene bare;
    GameObject& o = bare.scene.Spawn("Cam");
    Camera& cam = o.AddComponent<Camera>();
    const LabelSpot near = PlaceLabel(cam, Vec3(0, 0, 3), 0.3f, 1280, 720);
    const LabelSpot far = PlaceLabel(cam, Vec3(0, 0, 12), 0.3f, 1280, 720);
    ASSERT_TRUE(near.show);
    ASSERT_TRUE(far.show);
    EXPECT_GT(near.pixels, far.pixels);
    EXPECT_NEAR(near.at.x, 640.0f, 0.5f);
    EXPECT_FALSE(PlaceLabel(cam, Vec3(0, 0, -3), 0.3f, 1280, 720).show);
    EXPECT_FALSE(PlaceLabel(cam, Vec3(0, 0, kMaxLabelDistance + 1), 0.3f, 1280, 720).show);
    EXPECT_EQ(PlaceLabel(cam, Vec3(0, 0, 0.5f), 5.0f, 1280, 720).pixels, kMaxLabelPixels);
}

}  // namespace
}  // namespace vk
