// The arrival test walkers ask every frame answers exactly as comparing remainingDistance would,
// on the way, at the end, short of an unreachable goal and with no destination.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nav_test_scene.h"

namespace vk {
namespace {

using navtest::Floor;
using navtest::NavScene;

struct Walk {
    const char* name;
    std::vector<NavBox> floors;
    std::vector<NavBox> obstacles;
    Vec3 from;
    Vec3 to;
    bool arrives;
};

// Every limit the game uses, and the distance itself and the float either side of it, where a
// shortcut that was off by any rounding would answer differently.
void ExpectSameAnswers(const NavMeshAgent& agent, int& checks) {
    const float r = agent.remainingDistance();
    std::vector<float> limits = {0.05f, 0.5f, 1.0f, 2.0f, 5.0f, 50.0f};
    if (std::isfinite(r)) {
        limits.push_back(r);
        limits.push_back(std::nextafter(r, INFINITY));
        limits.push_back(std::nextafter(r, -INFINITY));
    }
    for (float limit : limits) {
        ASSERT_EQ(agent.RemainingDistanceBelow(limit), r < limit)
            << "remaining " << r << ", limit " << limit;
        ++checks;
    }
}

TEST(NavRemainingBelow, AnswersAsTheDistanceDoesEveryFrame) {
    const std::vector<Walk> walks = {
        {"round a wall",
         {Floor(0, 0, 20, 20)},
         {navtest::Box({0, 1, 0}, {1, 2, 8})},
         {-5, 0, 0},
         {5, 0, 0},
         true},
        {"straight across", {Floor(0, 0, 20, 20)}, {}, {-8, 0, -8}, {8, 0, 8}, true},
        {"to a goal across a gap",
         {Floor(-5, 0, 10, 20), Floor(8, 0, 10, 20)},
         {},
         {-5, 0, 0},
         {8, 0, 0},
         false},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        NavScene s;
        NavBuildInput in;
        in.walkable = w.floors;
        in.obstacles = w.obstacles;
        ASSERT_TRUE(s.nav().Build(in));
        NavMeshAgent& agent = s.AddAgent("Walker", w.from);
        int checks = 0;
        ExpectSameAnswers(agent, checks);  // no destination yet
        ASSERT_TRUE(agent.SetDestination(w.to));
        for (int frame = 0; frame < 60 * 12; ++frame) {
            ExpectSameAnswers(agent, checks);
            if (HasFatalFailure()) return;
            s.Step();
        }
        // The walk ended where it should: at the goal, or still a gap's width short of it.
        EXPECT_EQ(agent.RemainingDistanceBelow(0.5f), w.arrives);
        agent.ResetPath();
        ExpectSameAnswers(agent, checks);
        EXPECT_GT(checks, 60 * 12 * 6);
    }
}

}  // namespace
}  // namespace vk
