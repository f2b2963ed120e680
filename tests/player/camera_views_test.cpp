/*
 * Drives the view changer and the follow camera through a small hall built in code, stepping time
 * in sixtieths of a second and comparing transforms at chosen moments. Each test loads a fresh
 * hall, starts a view or turn, mostly by its registered operation name, and then checks who
 * controls the camera. That handover shows in the follow camera's enabled flag and its x and y
 * angles, which must match where a turn ended or the next followed frame would swing the camera
 * away.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera_test_scene.h"

namespace vk {
namespace {

using camtest::CameraScene;

// The two points must differ, because normalizing a zero vector gives no usable direction.
Quat LookFrom(const Vec3& from, const Vec3& to) {
    return LookRotation(glm::normalize(to - from));
}

// Signed pitch of a direction: negative looks up.
float PitchToward(const Vec3& from, const Vec3& to) {
    // Height is measured against the distance along the ground, then negated: a point 3 up and 4
    // away gives about -36.9 degrees.
    const Vec3 d = to - from;
    return -std::atan2(d.y, std::hypot(d.x, d.z)) * 180.0f / 3.14159265f;
}

TEST(CameraViews, EveryFixedViewGlidesToItsAnchorAndStaysThere) {
    for (const camtest::ViewAnchor& v : camtest::kViews) {
        SCOPED_TRACE(v.op);
        CameraScene t;
        t.Load();
        const Vec3 start = t.cam->transform().position();
        const Transform& anchor = t.Find(v.field)->transform();

        ASSERT_TRUE(t.Call(*t.views, v.op));
        EXPECT_FALSE(t.follow->enabled()) << "a fixed view switches following off";
        // Ease in-out quad over one second: an eighth of the way at a quarter, half at half.
        t.Seconds(0.25f);
        // The first half of the ease is 2t², so t = 0.25 gives 0.125 where a linear glide would
        // already be at 0.25.
        const Vec3 way = anchor.position() - start;
        EXPECT_LT(glm::length(t.cam->transform().position() - (start + way * 0.125f)), 1e-3f);
        t.Seconds(0.25f);
        EXPECT_LT(glm::length(t.cam->transform().position() - (start + way * 0.5f)), 1e-3f);

        t.Seconds(0.5f);
        // The waits so far add up to exactly 60 frames; one more puts the check past the end of
        // the glide, where the position must equal the anchor's exactly.
        t.Frames();
        EXPECT_EQ(t.cam->transform().position(), anchor.position());
        EXPECT_LT(camtest::Off(t.cam->transform().rotation(), anchor.rotation()), 0.01f);

        // Drags and the stick do nothing at a view; the character is not turned.
        t.input().SetAxis("Mouse X", 50.0f);
        t.input().SetAxis("Vertical", 1.0f);
        t.Seconds(1.0f);
        EXPECT_EQ(t.cam->transform().position(), anchor.position());
        EXPECT_NEAR(camtest::Yaw(*t.player), 0.0f, 1e-3f);
    }
}

TEST(CameraViews, LeavingTheDeskJumpsBackBehindTheCharacter) {
    CameraScene t;
    t.Load();
    t.player->transform().SetEulerAngles({0.0f, 120.0f, 0.0f});
    ASSERT_TRUE(t.Call(*t.views, "MoveToLoanPostion"));
    // Leaves with 0.6 s of the glide still to run, so a glide that was not stopped would show in
    // the later comparison.
    t.Seconds(0.4f);
    ASSERT_TRUE(t.Call(*t.views, "LeaveBilling"));
    EXPECT_TRUE(t.follow->enabled());
    EXPECT_NEAR(t.follow->x, 120.0f, 1e-3f) << "following takes the character's heading";
    t.Frames();
    const Vec3 behind = t.cam->transform().position();
    t.Seconds(1.0f);
    EXPECT_LT(glm::length(t.cam->transform().position() - behind), 1e-4f)
        << "the cut-short glide does not drag the camera away afterwards";
    const Vec3 look = t.player->transform().position() + Vec3(0.0f, 1.2f, 0.0f);
    // Four units back and 0.6 to the side of a point 1.2 above the character's feet, about 4.04 in
    // all.
    EXPECT_NEAR(glm::length(behind - look), std::hypot(4.0f, 0.6f), 1e-3f);
}

TEST(CameraViews, ASecondViewStartsFromWhereverTheCameraIs) {
    CameraScene t;
    t.Load();
    ASSERT_TRUE(t.Call(*t.views, "MoveToBillingPostion"));
    t.Seconds(0.5f);
    const Vec3 midway = t.cam->transform().position();
    ASSERT_TRUE(t.Call(*t.views, "MoveToDayEndPostion"));
    t.Frames();
    // The first frame of a new ease covers 2 × (1/60)² of the way, about 0.011 on a path of 20
    // units, so a larger step means the glide began somewhere else.
    EXPECT_LT(glm::length(t.cam->transform().position() - midway), 0.05f) << "no jump";
    t.Seconds(1.0f);
    EXPECT_EQ(t.cam->transform().position(), t.Find("DayEndCamPosition")->transform().position());
}

TEST(CameraViews, RotateTowardTurnsThenHandsBackToFollowingWithTheCharacterUpright) {
    struct Case {
        const char* what;
        Vec3 at;
        float expectedPitch;  // the follow pitch after the turn; NaN: the look's own pitch
    };
    // NaN marks the cases whose expected pitch is worked out from the look itself; the high sign
    // states the upper limit of -10 outright.
    const Case cases[] = {
        {"ahead and a little up", {6.0f, 2.2f, 8.0f}, NAN},
        {"to the side, level", {-9.0f, 1.2f, -4.0f}, NAN},
        {"high above", {1.0f, 12.0f, 2.0f}, -10.0f},
        {"down below", {0.5f, -6.0f, 0.0f}, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraScene t;
        t.Load([&](Scene& s) { s.CreateObject("Sign").transform().SetLocalPosition(c.at); });
        GameObject* sign = t.Find("Sign");
        const Vec3 camAt = t.cam->transform().position();
        // Measured before the turn begins. The camera swings round the manager on the way, but the
        // heading it ends on is the one seen from its starting place.
        const Quat look = LookFrom(camAt, c.at);
        const float lookPitch = PitchToward(camAt, c.at);
        const float lookYaw = QuatToEuler(look).y;

        ASSERT_TRUE(t.Call(*t.follow, "RotateToward", {Value(sign)}));
        EXPECT_FALSE(t.follow->enabled());
        t.Seconds(0.5f);
        EXPECT_GT(camtest::Off(t.cam->transform().rotation(), look), 0.5f) << "still turning";
        // Halfway round, the camera stays at the follow distance and keeps the manager in the
        // middle of the picture (the side offset aside).
        const Vec3 lookPoint = t.player->transform().position() + Vec3(0.0f, 1.2f, 0.0f);
        const Vec3 toManager = lookPoint - t.cam->transform().position();
        EXPECT_NEAR(glm::length(toManager), std::hypot(4.0f, 0.6f), 1e-3f);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // hence the clamp. The side offset alone accounts for about 8.5 degrees (0.6 across 4),
        // which the limit of 20 leaves room for.
        const float offCentre = std::acos(std::clamp(
            glm::dot(glm::normalize(toManager), t.cam->transform().forward()), -1.0f, 1.0f));
        EXPECT_LT(offCentre * 180.0f / 3.14159265f, 20.0f) << "the manager is in view";
        t.Seconds(0.5f);

        EXPECT_TRUE(t.follow->enabled());
        EXPECT_NEAR(camtest::Yaw(*t.player), lookYaw, 0.01f);
        // The character takes only the yaw of the look; taking its pitch too would tip the capsule
        // over.
        EXPECT_NEAR(camtest::Pitch(*t.player), 0.0f, 1e-3f);
        t.Frames();
        const float expected =
            std::isnan(c.expectedPitch) ? std::clamp(lookPitch, -10.0f, 70.0f) : c.expectedPitch;
        // Checked after a followed frame, so the angles have survived following's own update and
        // its pitch limits.
        EXPECT_NEAR(t.follow->y, expected, 0.01f);
        EXPECT_NEAR(t.follow->x, lookYaw, 0.01f);
    }
}

TEST(CameraViews, ALookUpReadsNear360AndStaysALookUp) {
    CameraScene t;
    t.Load([](Scene& s) {
        s.CreateObject("Sign").transform().SetLocalPosition({0.6f, 3.0f, 8.0f});
    });
    const float up = PitchToward(t.cam->transform().position(), {0.6f, 3.0f, 8.0f});
    // These bounds keep the look inside the -10 limit yet clearly above level, so the result below
    // cannot come from clamping. A pitch of -8, for example, reads back as 352, and clamping that
    // raw value would give 70.
    ASSERT_LT(up, -5.0f);
    ASSERT_GT(up, -10.0f);
    t.follow->RotateToward(t.Find("Sign"));
    t.Seconds(1.0f);
    t.Frames();
    EXPECT_NEAR(camtest::Pitch(*t.cam), 360.0f + up, 0.01f) << "reads near 360 ...";
    EXPECT_NEAR(t.follow->y, up, 0.01f) << "... and is not clamped to looking 70 degrees down";
}

TEST(CameraViews, ResetCameraRotationLooksAlongTheCharacter) {
    CameraScene t;
    t.Load();
    t.player->transform().SetEulerAngles({0.0f, 235.0f, 0.0f});
    // Both angles start away from the expected result, so a reset that turned only the camera and
    // left them alone would fail.
    t.follow->x = 10.0f;
    t.follow->y = 40.0f;
    ASSERT_TRUE(t.Call(*t.follow, "ResetCameraRotation"));
    // No frame runs after the call: the reset has to take effect at once.
    EXPECT_NEAR(camtest::Yaw(*t.cam), 235.0f, 0.01f);
    EXPECT_NEAR(t.follow->x, 235.0f, 0.01f);
    EXPECT_NEAR(t.follow->y, 0.0f, 0.01f);
}

TEST(CameraViews, ParkingSlotTurnsCameraAndCharacterThenFollows) {
    CameraScene t;
    t.Load();
    // No slot: nothing changes, whether following or not.
    const Quat before = t.cam->transform().rotation();
    ASSERT_TRUE(
        t.Call(*t.views, "MoveParkingPosition", {Value(static_cast<GameObject*>(nullptr))}));
    EXPECT_TRUE(t.follow->enabled());
    // Repeated with following off, since a null slot must not switch it back on either.
    t.follow->SetEnabled(false);
    t.views->MoveParkingPosition(nullptr);
    EXPECT_FALSE(t.follow->enabled());
    EXPECT_EQ(t.cam->transform().rotation(), before);
    t.follow->SetEnabled(true);
    // Lets following place the camera again before its position is taken as the start of the turn.
    t.Frames();

    const Vec3 camAt = t.cam->transform().position();
    const Quat look = LookFrom(camAt, camtest::kParkingSlot);
    const float lookYaw = QuatToEuler(look).y;
    ASSERT_TRUE(t.Call(*t.views, "MoveParkingPosition", {Value(t.Find("ParkingSlot"))}));
    EXPECT_FALSE(t.follow->enabled());
    t.Seconds(0.2f);
    EXPECT_NEAR(camtest::Yaw(*t.player), lookYaw, 0.01f) << "the character turns in 0.1 s";
    EXPECT_NEAR(camtest::Pitch(*t.player), 0.0f, 1e-3f);
    EXPECT_FALSE(t.follow->enabled()) << "the camera is still turning";
    // Brings the total to 1.05 s, just past the camera's one-second turn.
    t.Seconds(0.85f);
    EXPECT_TRUE(t.follow->enabled());
    EXPECT_NEAR(t.follow->x, lookYaw, 0.01f);
    EXPECT_NEAR(t.follow->y, std::clamp(PitchToward(camAt, camtest::kParkingSlot), -10.0f, 70.0f),
                0.01f);
}

TEST(CameraViews, RobberyViewTurnsAfterOneSecondAndTheCharacterAfterSixMore) {
    CameraScene t;
    t.Load();
    const Vec3 camAt = t.cam->transform().position();
    const Quat start = t.cam->transform().rotation();
    const Quat look = LookFrom(camAt, camtest::kThiefPoint);
    const float lookYaw = QuatToEuler(look).y;

    ASSERT_TRUE(t.Call(*t.views, "MoveTheifPostion"));
    EXPECT_FALSE(t.follow->enabled());
    t.Seconds(0.9f);
    EXPECT_LT(camtest::Off(t.cam->transform().rotation(), start), 1e-3f) << "holds for 1 s";
    // Now 2.1 s in: one second of holding and one of turning are over, while the character's own
    // turn is still seconds away.
    t.Seconds(1.2f);
    EXPECT_LT(camtest::Off(t.cam->transform().rotation(), look), 0.01f) << "turned after 2 s";
    EXPECT_NEAR(camtest::Yaw(*t.player), 0.0f, 1e-3f) << "the character waits";
    // Reaches 7.1 s, after the six further seconds the character waits.
    t.Seconds(5.0f);
    EXPECT_NEAR(camtest::Yaw(*t.player), lookYaw, 0.01f);
    EXPECT_NEAR(camtest::Pitch(*t.player), 0.0f, 1e-3f);
    // The heading is handed over while following is still off, so switching it on later continues
    // from this view.
    EXPECT_NEAR(t.follow->x, lookYaw, 0.01f);
    EXPECT_FALSE(t.follow->enabled()) << "the robbery switches following back on, not the view";
    // This view turns on the spot, unlike RotateToward, which carries the camera round the
    // manager.
    EXPECT_EQ(t.cam->transform().position(), camAt);
}

TEST(CameraViews, RobberyViewStopsOnceFollowingIsBack) {
    CameraScene t;
    t.Load();
    ASSERT_TRUE(t.Call(*t.views, "MoveTheifPostion"));
    // At 3 s the camera has turned but the character's turn is still pending, which is the step
    // that has to be dropped.
    t.Seconds(3.0f);
    t.follow->SetEnabled(true);  // the thieves fled early
    t.player->transform().SetEulerAngles({0.0f, 40.0f, 0.0f});
    // Runs to 9 s, well past the moment of the character's turn; the heading of 40 would be
    // overwritten if it still happened.
    t.Seconds(6.0f);
    EXPECT_NEAR(camtest::Yaw(*t.player), 40.0f, 1e-3f) << "no late turn of the character";
    EXPECT_TRUE(t.follow->enabled());
}

TEST(CameraViews, AMissingAnchorLeavesTheCameraFollowing) {
    CameraScene t;
    t.Load();
    t.views->EmpCamPosition = nullptr;
    // The call itself still succeeds; with no anchor it must simply leave following switched on.
    ASSERT_TRUE(t.Call(*t.views, "MoveToEmpAreaPostion"));
    EXPECT_TRUE(t.follow->enabled()) << "not stranded in a view that does not exist";
}

}  // namespace
}  // namespace vk
