/*
 * Builds navigation meshes from the colliders of a live scene and checks what ends up walkable. A
 * small room of floor, walls, round obstacles and colliders that must be ignored is set up first,
 * then baked, then probed at chosen spots or walked by an agent. Further tests take the floor
 * away, to see the build fail with a logged reason, and look up the navigation components by name
 * in the type registry. Each test makes its own scene, and a build reads the scene as it stands at
 * the call, so objects must be placed and awakened before it.
 */
#include <gtest/gtest.h>

#include "nav_test_scene.h"
#include "platform/nav/nav_kinds.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"

namespace vk {
namespace {

using navtest::NavScene;

// Plain pointers to what was just spawned, so that a test can go on changing the object or its
// collider, as the room does to switch one off.
struct Made {
    GameObject* object;
    Collider* collider;
};

template <class C>
Made Spawn(NavScene& s, const std::string& name, Vec3 at, bool isStatic,
           const std::function<void(C&)>& setup, float yaw = 0.0f) {
    // The static flag, the transform and the collider's own setup are all in place before the
    // object is awakened, so it never wakes with default sizes. The yaw is in degrees.
    GameObject& o = s.scene.CreateObject(name);
    o.isStatic = isStatic;
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles({0, yaw, 0});
    C& c = o.template AddComponent<C>();
    setup(c);
    s.scene.Awaken(o);
    return {&o, &c};
}

// A bank corner in miniature, made of the scene's own colliders.
struct ColliderRoom : NavScene {
    ColliderRoom() {
        GameObject& floor = scene.CreateObject("Floor");
        floor.isStatic = true;
        // Half of the 0.5 thickness lies below this centre and half above, which puts the walkable
        // top at y = 0, the height of the spots probed later.
        floor.transform().SetPosition({0, -0.25f, 0});
        // Scaled: 10 x 0.5 x 10 local, twice that in the world.
        floor.transform().SetLocalScale({2, 1, 2});
        floor.AddComponent<BoxCollider>().SetSize({10, 0.5f, 10});
        // This component is what makes the box a floor. The colliders without it are obstacles,
        // however flat their tops are.
        floor.AddComponent<NavMeshSurface>();
        scene.Awaken(floor);

        // Covers x from -0.5 to 0.5 and z from -4 to 4. The walking test below measures against
        // this same rectangle, so the two must change together.
        Spawn<BoxCollider>(*this, "Wall", {0, 1, 0}, true, [](BoxCollider& b) {
            b.SetSize({1, 2, 8});
        });
        // A wall turned to lie along x.
        Spawn<BoxCollider>(
            *this, "TurnedWall", {0, 1, 7}, true,
            [](BoxCollider& b) {
                // After the quarter turn the box covers x from -3 to 3 and z from 6.5 to 7.5.
                // Unturned it would reach from z = 4 to z = 10 and cover the spot at z = 5, which
                // is how the cases tell whether rotation was applied.
                b.SetSize({1, 2, 6});
            },
            90.0f);
        Spawn<SphereCollider>(*this, "Pot", {-6, 0.5f, -6}, true,
                              [](SphereCollider& c) { c.SetRadius(0.8f); });
        Spawn<CapsuleCollider>(*this, "Pillar", {6, 1, -6}, true, [](CapsuleCollider& c) {
            c.SetRadius(0.5f);
            c.SetHeight(2.0f);
        });
        // None of these is baked: a moving crate, a trigger zone and a switched-off collider.
        Spawn<BoxCollider>(*this, "Crate", {6, 0.5f, 6}, false, [](BoxCollider& b) {
            b.SetSize({2, 1, 2});
        });
        Spawn<BoxCollider>(*this, "Zone", {-6, 0.5f, 6}, true, [](BoxCollider& b) {
            b.SetSize({2, 1, 2});
            b.SetIsTrigger(true);
        });
        Made off = Spawn<BoxCollider>(*this, "Off", {-6, 0.5f, 0}, true, [](BoxCollider& b) {
            b.SetSize({2, 1, 2});
        });
        // Switched off after it was awakened, so the build has to go by the collider's state at
        // that moment and not by how it was spawned.
        off.collider->SetEnabled(false);
    }
};

// One place to probe in the room. The name also becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct SpotCase {
    const char* name;
    Vec3 at;
    bool walkable;
};

class NavSceneSpots : public ::testing::TestWithParam<SpotCase> {};

TEST_P(NavSceneSpots, BakesStaticSolidCollidersOnly) {
    const SpotCase c = GetParam();
    ColliderRoom room;
    ASSERT_TRUE(room.nav().Build());
    // The search radius is kept small on purpose. With a wide one, a spot inside a wall would find
    // the open floor beside it and pass for walkable.
    EXPECT_EQ(room.nav().NearestPoint(c.at, 0.2f).has_value(), c.walkable) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Spots, NavSceneSpots,
                         ::testing::Values(SpotCase{"OpenFloor", {-3, 0, -3}, true},
                                           SpotCase{"ScaledFloorsFarEnd", {9, 0, 3}, true},
                                           SpotCase{"BeyondTheScaledEdge", {11, 0, 3}, false},
                                           SpotCase{"InTheWall", {0, 0, 2}, false},
                                           SpotCase{"InTheTurnedWall", {2, 0, 7}, false},
                                           SpotCase{"WhereItWouldBeUnturned", {0, 0, 5}, true},
                                           SpotCase{"InTheSphere", {-6, 0, -6}, false},
                                           SpotCase{"InTheCapsule", {6, 0, -6}, false},
                                           SpotCase{"UnderTheMovingCrate", {6, 0, 6}, true},
                                           SpotCase{"InTheTrigger", {-6, 0, 6}, true},
                                           SpotCase{"UnderTheDisabledCollider", {-6, 0, 0}, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(NavSceneBuild, AgentsWalkTheSceneMeshAroundItsWall) {
    ColliderRoom room;
    ASSERT_TRUE(room.nav().Build());
    NavMeshAgent& agent = room.AddAgent("Walker", {-4, 0, 0});
    // The straight line from x = -4 to x = 4 at z = 0 runs through the middle of the wall, so the
    // agent has to go round one of its ends at z = 4 or z = -4.
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    float closest = 100.0f;
    const int frames = room.StepUntil(
        [&] { return navtest::Settled(agent) && agent.remainingDistance() <= 0.0f; }, 60 * 15,
        [&] {
            const Vec3 p = agent.transform().position();
            // Passing the same point twice makes a segment of no length, so this is the distance
            // from the agent's centre to the wall's outline.
            closest = std::min(closest,
                               navtest::SegmentToRectDistance(p, p, {-0.5f, -4.0f}, {0.5f, 4.0f}));
        });
    // Checked along with the distance, because the starting value of 100 would satisfy the
    // clearance check if no frame had been measured.
    EXPECT_GT(frames, 0);
    EXPECT_GT(closest, agent.radius - 0.1f);
}

// Two ways of having no floor in one scene: a solid static box that no surface marks as floor, and
// a surface with no box to take its shape from. The second gets its own message besides the
// general failure.
TEST(NavSceneBuild, NoWalkableFloorIsReported) {
    NavScene s;
    Spawn<BoxCollider>(s, "Wall", {0, 1, 0}, true, [](BoxCollider& b) { b.SetSize({1, 2, 8}); });
    // A surface without a box gives no floor either.
    GameObject& bare = s.scene.CreateObject("Bare");
    bare.isStatic = true;
    bare.AddComponent<NavMeshSurface>();
    s.scene.Awaken(bare);

    EXPECT_FALSE(s.nav().Build());
    EXPECT_FALSE(s.nav().built());
    EXPECT_TRUE(s.Logged("NavMeshSurface 'Bare' has no enabled BoxCollider"));
    EXPECT_TRUE(s.Logged("Navigation mesh build failed: the scene has no walkable floor"));
}

TEST(NavSceneBuild, AnInactiveSurfaceAddsNoFloor) {
    ColliderRoom room;
    // The surface is switched off and on again in the same scene, so this also shows that a failed
    // build does not stop a later one from succeeding.
    room.scene.Find("Floor")->SetActive(false);
    EXPECT_FALSE(room.nav().Build());
    room.scene.Find("Floor")->SetActive(true);
    EXPECT_TRUE(room.nav().Build());
}

TEST(NavSceneBuild, KindsAreRegisteredByName) {
    // Registers the kinds here, so the lookups do not depend on another test having run first.
    RegisterNavComponents();
    const TypeInfo* agent = TypeRegistry::Get().Find("NavMeshAgent");
    ASSERT_NE(agent, nullptr);
    for (const char* field :
         {"speed", "angularSpeed", "acceleration", "stoppingDistance", "autoBraking", "radius",
          "height", "isStopped", "updateRotation", "velocity", "remainingDistance", "pathPending",
          "hasPath", "destination"}) {
        EXPECT_NE(agent->FindField(field), nullptr) << field;
    }
    // These five report the agent's state and must not be written through the registry. A
    // destination is changed through the SetDestination operation instead.
    for (const char* field :
         {"velocity", "remainingDistance", "pathPending", "hasPath", "destination"}) {
        EXPECT_TRUE(agent->FindField(field)->readOnly) << field;
    }
    EXPECT_FALSE(agent->FindField("isStopped")->readOnly);
    for (const char* op : {"SetDestination", "ResetPath", "Warp"})
        EXPECT_NE(agent->FindOp(op), nullptr) << op;
    EXPECT_NE(TypeRegistry::Get().Find("NavMeshSurface"), nullptr);
}

}  // namespace
}  // namespace vk
