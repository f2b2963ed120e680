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
        int movingFramesPerTen;  // of every ten frames on the way, how many move the walker
    };
    int arrivedAt[2] = {0, 0};
    for (const Case c : {Case{1, 10}, Case{2, 5}}) {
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
            if (frame >= 60 && frame < 160 && now != last) ++moving;
            last = now;
            if (!agent.pathPending() && agent.remainingDistance() < 0.05f) break;
        }
        EXPECT_EQ(moving, c.movingFramesPerTen * 10);
        ASSERT_LT(frame, 60 * 12) << "arrived";
        EXPECT_LT(glm::distance(o.transform().position(), Vec3(10, 0, 0)), 0.1f);
        arrivedAt[c.stride - 1] = frame;
    }
    // The same walk in about the same game time.
    EXPECT_NEAR(arrivedAt[1], arrivedAt[0], arrivedAt[0] / 10);
}

}  // namespace
}  // namespace vk
