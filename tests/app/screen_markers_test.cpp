/*
 * Checks where marks over the picture go, in pixels with y growing downwards. PlaceEdgeArrow takes
 * a point already projected and puts an arrow at the rim if that point is out of view; PlaceLabel
 * projects a world point through a Camera and also gives text size and alpha. The cameras here
 * keep their default pose, so points at +z are in front of them.
 */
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
    // Behind the camera the offset from the centre is turned round, then stretched to the margin.
    // For (100, 350) it is (-540, -10), which turns into (540, 10); scaled by 600 / 540 it ends at
    // (1240, 371.1).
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
    // Angle 0 points right.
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
    // A text 5 high at depth 3 would overfill the screen, so its size must be exactly the cap.
    EXPECT_EQ(PlaceLabel(cam, Vec3(0, 0, 3.0f), 5.0f, 1280, 720).pixels, MaxLabelPixels(720));
}

TEST(LabelSpot, NearTextsAreCappedToTheScreenAndFadeOut) {
    test::BareScene bare;
    GameObject& o = bare.scene.Spawn("Cam");
    Camera& cam = o.AddComponent<Camera>();
    // A customer's text passing the camera: never taller than a small share of the screen.
    struct Case {
        float height;
        float depth;
        bool show;
        float maxPixels;
        float minAlpha;
        float maxAlpha;
    };
    // On a 720 screen the share of the height is the limit, at 2160 the fixed pixel cap. Halfway
    // through the fade alpha is near a half, and just beyond kLabelFadeNear the text is already
    // hidden.
    const Case cases[] = {
        {720, 6.0f, true, 720 * kMaxLabelScreenShare, 0.999f, 1.0f},
        {720, kLabelFadeFar + 0.1f, true, 720 * kMaxLabelScreenShare, 0.999f, 1.0f},
        {720, (kLabelFadeNear + kLabelFadeFar) * 0.5f, true, 720 * kMaxLabelScreenShare, 0.3f,
         0.7f},
        {720, kLabelFadeNear + 0.01f, false, 0, 0, 0},
        {720, 0.5f, false, 0, 0, 0},
        {2160, 3.0f, true, kMaxLabelPixels, 0.999f, 1.0f},
    };
    for (const Case& c : cases) {
        const LabelSpot s = PlaceLabel(cam, Vec3(0, 0, c.depth), 2.0f, c.height * 16 / 9, c.height);
        EXPECT_EQ(s.show, c.show) << c.height << " at " << c.depth;
        if (!c.show) continue;
        EXPECT_LE(s.pixels, c.maxPixels + 1e-3f) << c.height << " at " << c.depth;
        EXPECT_GE(s.alpha, c.minAlpha) << c.depth;
        EXPECT_LE(s.alpha, c.maxAlpha) << c.depth;
    }
    // Coming closer only ever fades a text further.
    float last = 2.0f;
    for (float d = 3.0f; d > kLabelFadeNear; d -= 0.1f) {
        const LabelSpot s = PlaceLabel(cam, Vec3(0, 0, d), 0.3f, 1280, 720);
        if (!s.show) break;
        EXPECT_LE(s.alpha, last) << d;
        last = s.alpha;
    }
}

}  // namespace
}  // namespace vk
