#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "camera_test_scene.h"
#include "platform/media/look.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"

namespace vk {
namespace {

using camtest::CameraScene;

constexpr float kEps = 1e-3f;

// Where the camera sits relative to the look point, in its own frame.
struct Offset {
    float behind;  // along its forward, look point minus camera
    float right;   // the camera's distance to the right of the look point
    float up;      // along its up
};

Offset CameraOffset(const CameraScene& t, const RPGCamera& follow) {
    const Transform& cam = t.cam->transform();
    const Vec3 look = t.player->transform().position() + Vec3(0.0f, follow.targetHeight, 0.0f);
    const Vec3 d = cam.position() - look;
    return {glm::dot(-d, cam.forward()), glm::dot(d, cam.right()), glm::dot(d, cam.up())};
}

TEST(CameraFollow, SitsBehindTheTargetAndToItsRightAtEveryHeading) {
    CameraScene t;
    t.Load();
    // With the defaults: 4 behind, 0.6 to the right, 1.2 up; the right is +x at yaw 0.
    t.Frames();
    EXPECT_NEAR(t.cam->transform().position().x, 0.6f, kEps);
    EXPECT_NEAR(t.cam->transform().position().y, 1.2f, kEps);
    EXPECT_NEAR(t.cam->transform().position().z, -4.0f, kEps);

    struct Case {
        Vec3 playerAt;
        float yaw;
        float pitch;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
        {{3.0f, 0.0f, -2.0f}, 90.0f, 20.0f},
        {{-1.0f, 0.5f, 4.0f}, 200.0f, -10.0f},
        {{0.0f, 0.0f, 0.0f}, 315.0f, 70.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "yaw " << c.yaw << " pitch " << c.pitch);
        t.player->transform().SetLocalPosition(c.playerAt);
        t.follow->x = c.yaw;
        t.follow->y = c.pitch;
        t.Frames();
        const Offset o = CameraOffset(t, *t.follow);
        EXPECT_NEAR(o.behind, 4.0f, kEps);
        EXPECT_NEAR(o.right, 0.6f, kEps);
        EXPECT_NEAR(o.up, 0.0f, kEps);
        EXPECT_NEAR(camtest::Off(t.cam->transform().rotation(), EulerToQuat(c.pitch, c.yaw, 0.0f)),
                    0.0f, 0.05f);
    }
}

TEST(CameraFollow, PitchStaysInsideItsLimitsHoweverFarThePlayerDrags) {
    CameraScene t;
    t.Load();
    for (float drag : {1.0f, -1.0f, 25.0f, -25.0f}) {
        SCOPED_TRACE(drag);
        t.input().SetAxis("Mouse Y", drag);
        float lowest = 1e9f;
        float highest = -1e9f;
        for (int i = 0; i < 240; ++i) {
            t.Frames();
            lowest = std::min(lowest, t.follow->y);
            highest = std::max(highest, t.follow->y);
        }
        EXPECT_GE(lowest, -10.0f);
        EXPECT_LE(highest, 70.0f);
        // Dragging down looks up (the pitch falls) and the other way round; both ends reached.
        EXPECT_FLOAT_EQ(t.follow->y, drag > 0.0f ? -10.0f : 70.0f);
        const float read = camtest::Pitch(*t.cam);
        EXPECT_NEAR(read, drag > 0.0f ? 350.0f : 70.0f, 0.05f) << "as the rotation reads back";
    }
}

TEST(CameraFollow, OneFastDragClampsAtTheLimitItHeadsForHoweverFarItGoes) {
    CameraScene t;
    t.Load();
    // Degrees of pitch the drag asks for in one frame (axis x ySpeed x 0.02); positive raises
    // the pitch towards 70.
    const float drags[] = {1.0f,   60.0f,  79.0f,  110.0f, 111.0f, 200.0f, 250.0f,
                           359.0f, 360.0f, 361.0f, 540.0f, 720.0f, 1.0e4f, 1.0e30f};
    for (const float start : {-10.0f, 0.0f, 35.0f, 70.0f, 352.0f}) {
        for (const float degrees : drags) {
            for (const float sign : {1.0f, -1.0f}) {
                SCOPED_TRACE(::testing::Message()
                             << "from " << start << " by " << sign * degrees << " degrees");
                t.follow->y = start;
                const float signedStart = start > 180.0f ? start - 360.0f : start;
                const float wanted = signedStart + sign * degrees;
                t.input().SetAxis("Mouse Y", -sign * degrees / (t.follow->ySpeed * 0.02f));
                t.Frames();
                const float expected = std::clamp(wanted, -10.0f, 70.0f);
                EXPECT_NEAR(t.follow->y, expected, 1e-3f);
            }
        }
    }
}

TEST(CameraFollow, ClampAngleTakesAnglesReadBackFromARotation) {
    CameraScene t;
    t.Load();
    struct Case {
        float angle;
        float expected;
    };
    // Limits -10 and 70: 350 is ten degrees up and must not become seventy down.
    const Case cases[] = {
        {350.0f, -10.0f}, {355.0f, -5.0f},  {359.5f, -0.5f}, {30.0f, 30.0f},   {100.0f, 70.0f},
        {290.0f, -10.0f}, {-30.0f, -10.0f}, {365.0f, 5.0f},  {-365.0f, -5.0f}, {-355.0f, 5.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(t.follow->ClampAngle(c.angle, -10.0f, 70.0f), c.expected, 1e-4f) << c.angle;
    }
    // A pitch written as read back from a rotation is clamped the same way on the next frame.
    t.follow->y = 352.0f;
    t.Frames();
    EXPECT_NEAR(t.follow->y, -8.0f, 1e-4f);
    EXPECT_NEAR(camtest::Pitch(*t.cam), 352.0f, 0.05f);
}

TEST(CameraFollow, TurnsTheCharacterOnlyWhileTheStickIsUsed) {
    CameraScene t;
    t.Load();
    const float perFrame = t.follow->xSpeed * RPGCamera::kAxisScale;
    t.input().SetAxis("Mouse X", 30.0f / perFrame);  // 30 degrees a frame
    t.Frames();
    EXPECT_NEAR(t.follow->x, 30.0f, 1e-3f);
    EXPECT_NEAR(camtest::Yaw(*t.player), 0.0f, 1e-3f) << "the stick is centred";

    t.input().SetAxis("Mouse X", 0.0f);
    struct Case {
        float horizontal;
        float vertical;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{-0.4f, 0.0f}, Case{0.2f, -0.7f}}) {
        t.follow->x += 25.0f;
        t.input().SetAxis("Horizontal", c.horizontal);
        t.input().SetAxis("Vertical", c.vertical);
        t.Frames();
        EXPECT_NEAR(camtest::Yaw(*t.player), t.follow->x, 1e-2f);
        EXPECT_NEAR(camtest::Pitch(*t.player), 0.0f, 1e-3f) << "the character stays upright";
    }
}

TEST(CameraFollow, SensitivityRestoredFromTheStoreSetsTheHorizontalTurnRate) {
    struct Case {
        const char* what;
        bool saved;
        float value;
        float speed;
    };
    const Case cases[] = {
        {"never set", false, 0.0f, 6.0f},   {"in range", true, 4.5f, 4.5f},
        {"above range", true, 12.0f, 9.0f}, {"below range", true, 1.0f, 3.0f},
        {"not a number", true, NAN, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraScene t;
        if (c.saved) t.store.StoreFloat("Sensitivity", c.value);
        t.Load();
        EXPECT_FLOAT_EQ(t.follow->xSpeed, c.speed);
        const float before = t.follow->x;
        t.input().SetAxis("Mouse X", 10.0f);
        t.Frames();
        EXPECT_NEAR(t.follow->x - before, 10.0f * c.speed * RPGCamera::kAxisScale, 1e-4f);
        EXPECT_FLOAT_EQ(t.follow->ySpeed, 120.0f) << "only the horizontal rate is the setting";
    }
}

// Walls, glass, people and columns between the look point and the camera, which sits at z = -4.
struct WallCase {
    const char* what;
    bool wall;                    // a wall tagged "Wall" across the line at z = -2
    bool column;                  // an untagged column on the line at z = -1
    bool triggerWall;             // a trigger volume tagged "Wall" at z = -3
    float expectedZ;              // where the camera ends up
    const char* glass = nullptr;  // "solid", "trigger" (a glass door) or "clear" (not drawn)
    bool customer = false;        // a customer's capsule on the line at z = -3
};

TEST(CameraFollow, WallsGlassAndPeoplePullTheCameraInColumnsAndZonesDoNot) {
    const WallCase cases[] = {
        {"open hall", false, false, false, -4.0f},
        {"wall behind the character", true, false, false, -1.8f},
        {"untagged column", false, true, false, -4.0f},
        {"column in front of a wall", true, true, false, -1.8f},
        {"a trigger tagged Wall", false, false, true, -4.0f},
        // A pane 0.1 thick at z = -2.5: its face toward the character is at z = -2.45.
        {"a pane of glass", false, false, false, -2.35f, "solid"},
        {"a glass door's trigger", false, false, false, -2.35f, "trigger"},
        {"a trigger that is not drawn", false, false, false, -4.0f, "clear"},
        // Radius 0.3 at z = -3: its near side is at z = -2.7.
        {"a customer behind the character", false, false, false, -2.6f, nullptr, true},
        {"a customer in front of a wall", true, false, false, -1.8f, nullptr, true},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.what);
        CameraScene t;
        t.Load([&](Scene& s) {
            // 0.2 thick: the face toward the character is at z = -1.9.
            if (c.wall)
                CameraScene::Box(s, "BackWall", {0.0f, 2.0f, -2.0f}, {20.0f, 4.0f, 0.2f}, "Wall");
            if (c.column) CameraScene::Box(s, "Column", {0.26f, 1.5f, -1.0f}, {0.3f, 3.0f, 0.3f});
            if (c.triggerWall) {
                CameraScene::Box(s, "Zone", {0.0f, 2.0f, -3.0f}, {20.0f, 4.0f, 0.2f}, "Wall", true);
            }
            if (c.glass) {
                const std::string kind = c.glass;
                GameObject& pane =
                    CameraScene::Box(s, "Pane", {0.0f, 2.0f, -2.5f}, {20.0f, 4.0f, 0.1f},
                                     "Untagged", kind != "solid");
                Look& look = pane.AddComponent<Look>();
                look.alpha = kind == "clear" ? 1.0f : 0.5f;
                if (kind == "clear") look.SetEnabled(false);
            }
            if (c.customer) {
                GameObject& person = s.CreateObject("Customer_Clerk");
                person.tag = "Customer";
                person.transform().SetLocalPosition(Vec3(0.45f, 0.0f, -3.0f));
                auto& body = person.AddComponent<CapsuleCollider>();
                body.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
                body.SetRadius(0.3f);
                body.SetHeight(1.8f);
            }
        });
        t.Frames();
        const Vec3 at = t.cam->transform().position();
        EXPECT_NEAR(at.z, c.expectedZ, 1e-3f);
        if (c.wall && !c.customer) {
            // On the line from the look point, 0.1 in front of the wall's face.
            const Vec3 from(0.15f, 1.2f, 0.0f);
            const Vec3 full(0.6f, 1.2f, -4.0f);
            const float along = (1.9f) / 4.0f;
            EXPECT_NEAR(at.x, from.x + (full.x - from.x) * along, 1e-3f);
            EXPECT_NEAR(at.y, 1.2f, 1e-3f);
        }
    }
}

TEST(CameraFollow, TheWallFollowsTheCameraRoundAsItOrbits) {
    CameraScene t;
    t.Load([](Scene& s) {
        CameraScene::Box(s, "SideWall", {-2.0f, 2.0f, 0.0f}, {0.2f, 4.0f, 20.0f}, "Wall");
    });
    t.Frames();
    EXPECT_NEAR(t.cam->transform().position().z, -4.0f, kEps) << "the wall is off to the side";
    t.follow->x = 90.0f;  // camera swings round to the -x side, through the wall
    t.Frames();
    const Vec3 at = t.cam->transform().position();
    EXPECT_NEAR(at.x, -1.9f + 0.1f, 1e-3f);
    EXPECT_GT(at.x, -1.9f) << "never behind the wall";
}

}  // namespace
}  // namespace vk
