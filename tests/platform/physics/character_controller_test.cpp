/*
 * Drives a character controller through small scenes of boxes, spheres and capsules and checks
 * where it ends up, which collision flags it reports and whether it counts as grounded. The shared
 * scene supplies a floor with its top at y = 0, and the walking helper advances the clock, moves
 * the character and runs a frame, in that order. Expected positions come from geometry: the
 * character stops one skin width short of what it touches. Tests that loop over cases switch off
 * or put back what a round used, because leftover characters and obstacles would block the next
 * one.
 */
#include <algorithm>
#include <cmath>

#include "physics_scene.h"
#include "platform/physics/character_controller.h"

namespace vk::physics_test {
namespace {

// The gap left between the capsule and what it touches, and so the height of the feet at rest.
// Most tests leave skinWidth alone, so their numbers hold only while the controller's default
// equals this.
constexpr float kSkin = 0.08f;

struct CharacterScene : PhysicsScene {
    CharacterScene() {
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});  // top at y = 0
    }

    // A character whose object stands at its feet.
    CharacterController& Character(Vec3 feet, float radius = 0.5f, float height = 2.0f) {
        GameObject& o = Place("Player", feet);
        o.tag = "Player";
        CharacterController& c = o.AddComponent<CharacterController>();
        c.SetRadius(radius);
        c.SetHeight(height);
        // Half the height puts the bottom of the capsule at the object's origin, so the y of the
        // position is the height of the feet.
        c.SetCenter({0, height * 0.5f, 0});
        return c;
    }
    // Moves with a steady push downwards, as gravity does, and steps the frame.
    void Walk(CharacterController& c, Vec3 across, int frames, float down = 0.05f) {
        for (int i = 0; i < frames; ++i) {
            clock.AdvanceFixed();
            c.Move(across + Vec3(0, -down, 0));
            scene.Frame();
        }
    }
};

struct CharacterTest : ::testing::Test, CharacterScene {};

struct GroundCase {
    const char* name;
    float startHeight;  // of the feet above the floor
    Vec3 move;
    bool grounded;
};

// Being grounded needs a push into the floor during that very move. Sliding at rest height with no
// downward part reports false, so callers have to keep pushing down every frame. The first case
// starts at 0.05, already inside the skin, and must still end at 0.08.
TEST_F(CharacterTest, GroundedOnlyAfterTouchingGroundBelow) {
    const GroundCase cases[] = {
        {"falling onto the floor", 0.05f, {0, -0.2f, 0}, true},
        {"walking with gravity", kSkin, {0.1f, -0.01f, 0}, true},
        {"jumping off the floor", kSkin, {0, 0.3f, 0}, false},
        {"falling high above", 3.0f, {0, -0.1f, 0}, false},
        {"sliding over the floor with no push down", kSkin, {0.1f, 0, 0}, false},
    };
    for (const GroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterController& cc = Character({0, c.startHeight, 0});
        const CollisionFlags flags = cc.Move(c.move);
        EXPECT_EQ(cc.isGrounded(), c.grounded);
        EXPECT_EQ(HasFlag(flags, CollisionFlags::Below), c.grounded);
        EXPECT_EQ(flags, cc.collisionFlags());
        if (c.grounded) {
            EXPECT_NEAR(cc.transform().position().y, kSkin, 1e-3f)
                << "rests a skin above the floor";
        }
        // The next case starts near the same spot, and an active character there would block it.
        cc.gameObject().SetActive(false);
    }
}

TEST_F(CharacterTest, StaysOnTheFloorUnderGravityAndStandsStillOnAGentleRamp) {
    CharacterController& cc = Character({0, 1, 0});
    Walk(cc, Vec3(0.0f), 60, 0.1f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, kSkin, 1e-3f);

    // A 20 degree ramp: standing on it under gravity does not creep downhill.
    BoxCollider& ramp = Box("Ramp", {0, 0, 20}, {6, 1, 6}, {0, 0, 20});
    // Dropped from above the ramp, it needs some frames to land. The first 60 are for that, so the
    // 120 compared afterwards hold only creep.
    cc.transform().SetLocalPosition(ramp.transform().position() + Vec3(0, 2, 0));
    Walk(cc, Vec3(0.0f), 60, 0.1f);
    const Vec3 settled = cc.transform().position();
    Walk(cc, Vec3(0.0f), 120, 0.1f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_LT(glm::distance(cc.transform().position(), settled), 1e-3f);
}

TEST_F(CharacterTest, SlidingAlongAWallKeepsTheMoveAlongIt) {
    for (float yaw : {0.0f, 30.0f, -45.0f, 90.0f}) {
        SCOPED_TRACE(yaw);
        const Quat turn = EulerToQuat(0, yaw, 0);
        const Vec3 outward = turn * Vec3(-1, 0, 0);  // the wall's face looks back at the player
        const Vec3 along = turn * kForward;
        CharacterController& cc = Character({0, kSkin, 0});
        // The face a skin away from the capsule.
        GameObject& wall =
            Box("Wall", Vec3(0, 2, 0) - outward * (0.5f + kSkin + 0.5f), {1, 4, 30}, {0, yaw, 0})
                .gameObject();
        const Vec3 start = cc.transform().position();
        // Over 20 frames this asks for 2.0 units along the wall and 1.2 into it. Just the 2.0 may
        // remain.
        Walk(cc, along * 0.1f - outward * 0.06f, 20);
        const Vec3 moved = cc.transform().position() - start;
        EXPECT_NEAR(glm::dot(moved, along), 2.0f, 1e-3f)
            << "the part along the wall is kept in full";
        EXPECT_NEAR(glm::dot(moved, outward), 0.0f, 1e-3f)
            << "the part into the wall is taken away";
        EXPECT_TRUE(HasFlag(cc.collisionFlags(), CollisionFlags::Sides));
        EXPECT_TRUE(cc.isGrounded());
        cc.gameObject().SetActive(false);
        wall.SetActive(false);
    }
}

TEST_F(CharacterTest, AnInsideCornerStopsTheCharacter) {
    Box("North", {0, 2, 3.5f}, {10, 4, 1});  // face at z = 3
    Box("East", {3.5f, 2, 0}, {1, 4, 10});   // face at x = 3
    CharacterController& cc = Character({0, kSkin, 0});
    for (Vec3 dir : {Vec3(1, 0, 1), Vec3(1, 0, 0.2f), Vec3(0.3f, 0, 1)}) {
        SCOPED_TRACE(dir.x + dir.z);
        // That is 30 units of walking. Even the flattest direction, (1, 0, 0.2), gains about 0.029
        // a frame on its weaker axis, or 5.9 in all, well beyond the 2.42 needed to reach both
        // walls.
        Walk(cc, glm::normalize(dir) * 0.15f, 200);
        const Vec3 p = cc.transform().position();
        EXPECT_NEAR(p.x, 3.0f - 0.5f - kSkin, 2e-3f);
        EXPECT_NEAR(p.z, 3.0f - 0.5f - kSkin, 2e-3f);
        const Vec3 before = p;
        Walk(cc, glm::normalize(dir) * 0.15f, 5);
        EXPECT_LT(glm::distance(cc.transform().position(), before), 1e-3f)
            << "pressing on moves nothing";
        // The same controller serves all three directions, so it goes back to the middle before
        // the next one.
        cc.transform().SetLocalPosition({0, kSkin, 0});
    }
}

struct StepCase {
    const char* name;
    float stepHeight;
    float stepOffset;
    float radius;
    bool climbs;
};

// The climbing limit is the offset, not the round lower end of the capsule: with radius 0.3 and
// offset 0.7 a step of 0.55 is climbed, while an offset of 0 stops at 0.3 even with radius 0.5.
TEST_F(CharacterTest, ClimbsStepsUpToTheStepOffsetAndNoHigher) {
    const StepCase cases[] = {
        {"low step", 0.2f, 0.3f, 0.5f, true},
        {"step just under the offset", 0.29f, 0.3f, 0.5f, true},
        {"step just over the offset", 0.33f, 0.3f, 0.5f, false},
        {"knee-high", 0.5f, 0.3f, 0.5f, false},
        {"desk", 1.0f, 0.3f, 0.5f, false},
        {"no stepping at all", 0.3f, 0.0f, 0.5f, false},
        {"offset above the radius", 0.55f, 0.7f, 0.3f, true},
        {"above that offset", 0.8f, 0.7f, 0.3f, false},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& step =
            Box("Step", {5, c.stepHeight * 0.5f, 0}, {6, c.stepHeight, 6}).gameObject();
        CharacterController& cc = Character({0, kSkin, 0}, c.radius, 1.8f);
        cc.stepOffset = c.stepOffset;
        // Lets the character settle on the floor first, so that the walk starts grounded.
        Walk(cc, Vec3(0.0f), 2);
        ASSERT_TRUE(cc.isGrounded());
        Walk(cc, {0.08f, 0, 0}, 50);  // 4 units if nothing stops it
        const Vec3 p = cc.transform().position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.stepHeight + kSkin, 2e-3f) << "standing on the step";
            EXPECT_GT(p.x, 3.0f);
            EXPECT_TRUE(cc.isGrounded());
        } else {
            EXPECT_NEAR(p.y, kSkin, 2e-3f) << "still on the floor";
            // Held a skin away from the step's face, or from its top edge when that is below the
            // centre of the capsule's lower end.
            const float reach = c.radius + kSkin;
            // The centre of the lower end rests at height reach, which is 0.58 for radius 0.5.
            // With a step of 0.33 the edge is 0.25 below it, the gap is sqrt(0.3364 - 0.0625),
            // about 0.523, and x stops near 1.477. With the desk below is 0, so the gap is the
            // full 0.58 and x stops at 1.42.
            const float below = std::max(reach - c.stepHeight, 0.0f);
            const float gap = below > 0.0f ? std::sqrt(reach * reach - below * below) : reach;
            EXPECT_NEAR(p.x, 2.0f - gap, 3e-3f) << "stopped at the step";
        }
        step.SetActive(false);
        cc.gameObject().SetActive(false);
    }
}

// The slope limit keeps its default here, and the cases pin it between 40 and 55 degrees.
TEST_F(CharacterTest, FacesSteeperThanTheSlopeLimitAreWalls) {
    struct Case {
        float angle;
        bool climbs;
    };
    for (const Case c :
         {Case{20.0f, true}, Case{40.0f, true}, Case{55.0f, false}, Case{70.0f, false}}) {
        SCOPED_TRACE(c.angle);
        // A ramp whose top face leaves the floor at x = 1.5 and rises towards +x.
        const Quat tilt = EulerToQuat(0, 0, c.angle);
        GameObject& ramp =
            Box("Ramp", Vec3(1.5f, 0, 0) - tilt * Vec3(-5, 0.5f, 0), {10, 1, 6}, {0, 0, c.angle})
                .gameObject();
        CharacterController& cc = Character({0, kSkin, 0});
        Walk(cc, {0.05f, 0, 0}, 80);
        const float y = cc.transform().position().y;
        if (c.climbs) {
            EXPECT_GT(y, 1.0f) << "walked up";
        } else {
            EXPECT_LT(y, 0.35f) << "held at the foot of the slope";
            EXPECT_LT(cc.transform().position().x, 1.5f);
        }
        ramp.SetActive(false);
        cc.gameObject().SetActive(false);
    }
}

struct TunnelCase {
    const char* name;
    Vec3 move;
    int obstacle;  // 0 thin box, 1 sphere, 2 capsule, 3 turned thin box
};

TEST_F(CharacterTest, NeverPassesThroughAWallHoweverFarItIsAskedToMove) {
    const TunnelCase cases[] = {
        {"thin wall, 100 units in one move", {100, 0, 0}, 0},
        {"thin wall, diagonally and downwards", {60, -3, 1}, 0},
        {"thin wall, farther than one call follows", {1e7f, 0, 0}, 0},
        {"post", {50, 0, 0}, 1},
        {"lying pipe", {50, 0, 0}, 2},
        {"turned wall", {80, 0, 0}, 3},
    };
    for (const TunnelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Collider* obstacle = nullptr;
        if (c.obstacle == 0) obstacle = &Box("Obstacle", {3, 2, 0}, {0.02f, 4, 30});
        // It shares z = 0 with the character and its centre lies beside the straight part of the
        // capsule, so the hit is head on and leaves no sideways part to slide round with.
        if (c.obstacle == 1) obstacle = &Sphere("Obstacle", {3.5f, 1, 0}, 0.5f);
        if (c.obstacle == 2) {
            auto& pipe = Capsule("Obstacle", {3.5f, 1, 0}, 0.5f, 40.0f, 2);
            obstacle = &pipe;
        }
        // Turned by 30 degrees, the wall lets the character slide. It reaches 200 units each way,
        // so a move of 80 cannot get round its end.
        if (c.obstacle == 3) obstacle = &Box("Obstacle", {3, 2, 0}, {0.02f, 4, 400}, {0, 30, 0});
        CharacterController& cc = Character({0, kSkin, 0});
        clock.AdvanceFixed();
        cc.Move(c.move);
        const Vec3 p = cc.transform().position();
        ASSERT_TRUE(IsFinite(p));
        cc.SetEnabled(false);  // out of the line cast below
        EXPECT_GT(p.x, 1.5f) << "it went up to the obstacle";
        EXPECT_FALSE(
            world().Linecast({0, 1, 0}, p + Vec3(0, 1, 0), kAllLayers, QueryTriggers::Ignore))
            << "and is still on the near side of it";
        // One unit above the feet is the middle of the capsule, on its axis. An obstacle point
        // nearer than the radius of 0.5 would mean overlap. The line cast alone would not notice
        // that.
        EXPECT_GE(glm::distance(obstacle->ClosestPoint(p + Vec3(0, 1, 0)), p + Vec3(0, 1, 0)),
                  0.5f - 1e-3f);
        obstacle->gameObject().SetActive(false);
        cc.gameObject().SetActive(false);
    }
}

TEST_F(CharacterTest, BrokenInputsNeverMakeNaN) {
    struct Case {
        const char* name;
        Vec3 move;
        float radius;
        float height;
        float skin;
        float slope;
        Vec3 start;
        bool moves;
    };
    const float nan = NAN;
    // The last column tells whether the position must change. NaN and infinite moves are dropped
    // whole, not shortened. The last case also asks for no move, yet must shift: its capsule
    // centre is at y = -0.5, the middle of the floor box, so the push out happens even with a zero
    // move.
    const Case cases[] = {
        {"NaN move", {nan, 0, 0}, 0.5f, 2, kSkin, 45, {0, kSkin, 0}, false},
        {"infinite move", {INFINITY, 0, 0}, 0.5f, 2, kSkin, 45, {0, kSkin, 0}, false},
        {"no move", {0, 0, 0}, 0.5f, 2, kSkin, 45, {0, kSkin, 0}, false},
        {"no radius", {1, -0.1f, 0}, 0.0f, 2, kSkin, 45, {0, kSkin, 0}, true},
        {"negative height", {1, -0.1f, 0}, 0.5f, -2, kSkin, 45, {0, kSkin, 0}, true},
        {"no skin", {1, -0.1f, 0}, 0.5f, 2, 0, 45, {0, kSkin, 0}, true},
        {"NaN slope limit", {1, -0.1f, 0}, 0.5f, 2, kSkin, nan, {0, kSkin, 0}, true},
        {"starting deep in the floor", {0, -0.1f, 0}, 0.5f, 2, kSkin, 45, {0, -0.9f, 0}, true},
        {"starting at the centre of a box",
         {0, 0, 0},
         0.5f,
         2,
         kSkin,
         45,
         {10, -0.5f - 1.0f, 10},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterController& cc = Character(c.start, c.radius, c.height);
        // Replaces the centre derived from the height, which would be -1 for the negative height,
        // so that case differs from the others in its height alone.
        cc.SetCenter({0, 1, 0});
        cc.skinWidth = c.skin;
        cc.slopeLimit = c.slope;
        clock.AdvanceFixed();
        cc.Move(c.move);
        const Vec3 p = cc.transform().position();
        EXPECT_TRUE(IsFinite(p));
        EXPECT_TRUE(IsFinite(cc.velocity()));
        // An exact comparison: a refused move must leave the position untouched to the last bit.
        EXPECT_EQ(p != c.start, c.moves);
        cc.gameObject().SetActive(false);
    }
}

TEST_F(CharacterTest, StartingInsideAWallPushesOutTheShortestWay) {
    Box("Wall", {1, 2, 0}, {1, 4, 10});  // faces at x = 0.5 and 1.5
    CharacterController& cc = Character({0.6f, kSkin, 0});
    clock.AdvanceFixed();
    cc.Move(Vec3(0, -0.01f, 0));
    // From x = 0.6 the near face is 0.1 away and the far one 0.9, so the way out is towards -x.
    // Radius and skin then put the axis at -0.08.
    EXPECT_NEAR(cc.transform().position().x, 0.5f - 0.5f - kSkin, 1e-3f);
    // The move itself only goes down, so the side contact comes from being pushed out.
    EXPECT_TRUE(HasFlag(cc.collisionFlags(), CollisionFlags::Sides));
}

TEST_F(CharacterTest, VelocityIsTheMoveOverTheFrameTime) {
    CharacterController& cc = Character({0, kSkin, 0});
    clock.AdvanceFixed();
    cc.Move({0.1f, -0.01f, 0.05f});
    // Velocity is taken from the distance really covered, not from the move asked for. The feet
    // already rest at skin height, so the -0.01 has nowhere to go.
    EXPECT_NEAR(glm::distance(cc.velocity(), Vec3(0.1f, 0, 0.05f) / Clock::kFixedStep), 0.0f, 1e-2f)
        << "what it moved, the floor having taken the downward part";
    EXPECT_NEAR(cc.velocity().y, 0.0f, 1e-3f);
}

TEST_F(CharacterTest, CarriedThingsDoNotBlockButOtherCharactersAndTriggersDoNot) {
    CharacterController& cc = Character({0, kSkin, 0});
    GameObject& tray = Place("Tray", {0.8f, 1, 0});
    // Being a child of the character is what sets the tray apart from an ordinary solid box, which
    // would stop the walk.
    tray.transform().SetParent(&cc.transform());
    // Held in front, inside the way ahead.
    tray.AddComponent<BoxCollider>().SetSize({0.6f, 0.1f, 0.6f});
    Box("Zone", {2, 1, 0}, Vec3(2.0f)).SetIsTrigger(true);
    GameObject& other = Place("Customer", {5, kSkin, 0});
    auto& otherCc = other.AddComponent<CharacterController>();
    otherCc.SetCenter({0, 1, 0});
    // Asks for 6 units, enough to cross the trigger between x = 1 and 3 and press against the
    // other character. The two radii and a single skin, not two, separate the axes: 5 - 1 - 0.08 =
    // 3.92.
    Walk(cc, {0.1f, 0, 0}, 60);
    // Stopped by the other character's capsule, a skin away; the tray and the trigger never held
    // it.
    EXPECT_NEAR(cc.transform().position().x, 5.0f - 1.0f - kSkin, 2e-3f);
    EXPECT_NEAR(tray.transform().position().x, cc.transform().position().x + 0.8f, 1e-4f)
        << "the tray came along";
}

TEST_F(CharacterTest, AnInactiveControllerDoesNotMove) {
    LogCapture capture(log);
    CharacterController& cc = Character({0, kSkin, 0});
    cc.SetEnabled(false);
    // A refused move returns no flags, leaves the position exactly as it was and logs a single
    // warning that names the object.
    EXPECT_EQ(cc.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cc.transform().position(), Vec3(0, kSkin, 0));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(capture.Lines()[0].text.find("'Player'"), std::string::npos)
        << capture.Lines()[0].text;
}

TEST_F(CharacterTest, TheSameWalkGivesTheSamePath) {
    auto walk = [] {
        // Each run builds its own scene, so nothing carries over from the first walk to the
        // second.
        CharacterScene t;
        t.Box("Pillar", {2, 1, 0.3f}, {0.5f, 2, 0.5f}, {0, 17, 0});
        t.Sphere("Ball", {4, 0.3f, 1.0f}, 0.4f);
        t.Box("Step", {10, 0.1f, 0}, {8, 0.2f, 6});
        CharacterController& cc = t.Character({0, kSkin, 0});
        std::vector<Vec3> path;
        bool touchedSides = false;
        for (int i = 0; i < 200; ++i) {
            t.clock.AdvanceFixed();
            cc.Move({0.07f, -0.05f, 0.01f * std::sin(i * 0.1f)});
            t.scene.Frame();
            path.push_back(cc.transform().position());
            // The flags describe the latest move alone, so a touch along the way has to be
            // collected frame by frame.
            touchedSides = touchedSides || HasFlag(cc.collisionFlags(), CollisionFlags::Sides);
        }
        EXPECT_TRUE(touchedSides);
        return path;
    };
    const std::vector<Vec3> first = walk();
    // Compares every position of the 200 frames exactly, without a tolerance, so a difference in
    // rounding or in the order of contacts fails too.
    EXPECT_EQ(first, walk());
    EXPECT_GT(first.back().x, 6.5f) << "it found its way round the pillar and the ball";
    EXPECT_NEAR(first.back().y, 0.2f + kSkin, 1e-3f) << "and up the step";
}

}  // namespace
}  // namespace vk::physics_test
