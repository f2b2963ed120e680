// Fast-forward steps the crowd once every few frames with their summed time: walkers move only on
// those frames, cover the same ground in the same game time and still arrive.
#include <gtest/gtest.h>

#include "nav_test_scene.h"

namespace vk {
namespace {

struct StridedScene {
    explicit StridedScene(int stride) : scene("T", Make(stride)) {}
    Log log;
    Clock clock;
    Scene scene;

    Services Make(int stride) {
        Services s;
        s.log = &log;
        s.clock = &clock;
        s.crowdStepFrames = stride;
        return s;
    }
};

TEST(NavFastForward, TheCrowdStepsEveryFewFramesWithTheirTimeAndWalkersStillArrive) {
    struct Case {
        int stride;
        int movingFrames;  // of 120 frames on the way, how many move the walker
    };
    int arrivedAt[3] = {0, 0, 0};
    for (const Case c : {Case{1, 120}, Case{2, 60}, Case{3, 40}}) {
        SCOPED_TRACE("stride " + std::to_string(c.stride));
        StridedScene s(c.stride);
        NavBuildInput in;
        in.walkable.push_back(navtest::Floor(0, 0, 30, 10));
        ASSERT_TRUE(s.scene.System<NavigationWorld>().Build(in));
        GameObject& o = s.scene.CreateObject("Walker");
        o.transform().SetPosition({-10, 0, 0});
        NavMeshAgent& agent = o.AddComponent<NavMeshAgent>();
        s.scene.Awaken(o);
        ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
        Vec3 last = o.transform().position();
        int moving = 0;
        int frame = 0;
        for (; frame < 60 * 12; ++frame) {
            s.clock.AdvanceFixed();
            s.scene.Frame();
            const Vec3 now = o.transform().position();
            // Count over a stretch well into the walk, at full speed.
            if (frame >= 60 && frame < 180 && now != last) ++moving;
            last = now;
            if (!agent.pathPending() && agent.remainingDistance() < 0.05f) break;
        }
        EXPECT_EQ(moving, c.movingFrames);
        ASSERT_LT(frame, 60 * 12) << "arrived";
        EXPECT_LT(glm::distance(o.transform().position(), Vec3(10, 0, 0)), 0.1f);
        arrivedAt[c.stride - 1] = frame;
    }
    // The same walk in about the same game time.
    EXPECT_NEAR(arrivedAt[1], arrivedAt[0], arrivedAt[0] / 10);
    EXPECT_NEAR(arrivedAt[2], arrivedAt[0], arrivedAt[0] / 10);
}

// The longer fast-forward steps still keep walkers out of each other: two walking head-on and
// two crossing pass without their bodies overlapping by more than a few centimetres.
TEST(NavFastForward, LongerStepsStillKeepWalkersApart) {
    struct Case {
        const char* name;
        Vec3 startA, goalA, startB, goalB;
    };
    for (const Case c : {Case{"head-on", {-8, 0, 0}, {8, 0, 0}, {8, 0, 0.05f}, {-8, 0, 0}},
                         Case{"crossing", {-6, 0, -6}, {6, 0, 6}, {-6, 0, 6}, {6, 0, -6}}}) {
        SCOPED_TRACE(c.name);
        StridedScene s(3);
        NavBuildInput in;
        in.walkable.push_back(navtest::Floor(0, 0, 24, 24));
        ASSERT_TRUE(s.scene.System<NavigationWorld>().Build(in));
        NavMeshAgent* agents[2];
        const Vec3 starts[2] = {c.startA, c.startB};
        const Vec3 goals[2] = {c.goalA, c.goalB};
        for (int i = 0; i < 2; ++i) {
            GameObject& o = s.scene.CreateObject(i == 0 ? "A" : "B");
            o.transform().SetPosition(starts[i]);
            agents[i] = &o.AddComponent<NavMeshAgent>();
            s.scene.Awaken(o);
            ASSERT_TRUE(agents[i]->SetDestination(goals[i]));
        }
        float closest = 1e9f;
        int frame = 0;
        for (; frame < 60 * 20; ++frame) {
            s.clock.AdvanceFixed();
            s.scene.Frame();
            closest = std::min(closest, navtest::FlatDistance(agents[0]->transform().position(),
                                                              agents[1]->transform().position()));
            if (navtest::FlatDistance(agents[0]->transform().position(), goals[0]) < 0.1f &&
                navtest::FlatDistance(agents[1]->transform().position(), goals[1]) < 0.1f)
                break;
        }
        EXPECT_LT(frame, 60 * 20) << "both arrive";
        EXPECT_GT(closest, agents[0]->radius + agents[1]->radius - 0.05f);
    }
}

}  // namespace
}  // namespace vk
