// The crowd starts small and grows when full: walkers carry on as if it had been big all along,
// and the limit still holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "nav_test_scene.h"

namespace vk {
namespace {

using navtest::Box;
using navtest::Floor;
using navtest::NavScene;

// A hall with a row of pillars, so walkers have walls to steer round and each other to avoid.
NavBuildInput Hall() {
    NavBuildInput in;
    in.walkable.push_back(Floor(0, 0, 30, 20));
    for (int i = 0; i < 5; ++i)
        in.obstacles.push_back(Box({-8.0f + 4.0f * static_cast<float>(i), 1, 0}, {0.8f, 2, 0.8f}));
    return in;
}

Vec3 Start(int i) {
    return {-12.0f + 1.1f * static_cast<float>(i % 6), 0, -8.0f + 1.1f * static_cast<float>(i / 6)};
}
Vec3 Goal(int i) {
    return {12.0f - 1.1f * static_cast<float>(i % 6), 0, 8.0f - 1.1f * static_cast<float>(i / 6)};
}

struct Crowd {
    explicit Crowd(int startCapacity, int maxAgents = 1024) {
        s.nav().settings().crowdStartCapacity = startCapacity;
        s.nav().settings().maxAgents = maxAgents;
    }
    NavScene s;
    std::vector<NavMeshAgent*> agents;

    NavMeshAgent& Add(int i) {
        agents.push_back(&s.AddAgent("W" + std::to_string(i), Start(i)));
        return *agents.back();
    }
};

// Two crowds walk the same walkers the same way; one starts just big enough and has to grow
// when one more joins mid-walk. Every walker's position and velocity stays bit for bit the same.
TEST(NavCrowdGrowth, GrowingMidWalkChangesNothingAnyWalkerDoes) {
    constexpr int kWalkers = 20;
    Crowd roomy(256);
    Crowd tight(kWalkers);
    for (Crowd* c : {&roomy, &tight}) {
        ASSERT_TRUE(c->s.nav().Build(Hall()));
        for (int i = 0; i < kWalkers; ++i) ASSERT_TRUE(c->Add(i).SetDestination(Goal(i)));
        c->s.Step(90);  // every path found, everyone walking among the others
    }
    auto expectSame = [&](const char* when) {
        ASSERT_EQ(roomy.agents.size(), tight.agents.size());
        for (std::size_t i = 0; i < roomy.agents.size(); ++i) {
            const NavMeshAgent& a = *roomy.agents[i];
            const NavMeshAgent& b = *tight.agents[i];
            SCOPED_TRACE(std::string(when) + ", walker " + std::to_string(i));
            const Vec3 pa = a.transform().position();
            const Vec3 pb = b.transform().position();
            EXPECT_EQ(pa.x, pb.x);
            EXPECT_EQ(pa.y, pb.y);
            EXPECT_EQ(pa.z, pb.z);
            EXPECT_EQ(a.velocity().x, b.velocity().x);
            EXPECT_EQ(a.velocity().z, b.velocity().z);
            EXPECT_EQ(a.remainingDistance(), b.remainingDistance());
            EXPECT_EQ(a.hasPath(), b.hasPath());
        }
    };
    expectSame("before the crowd grew");
    for (Crowd* c : {&roomy, &tight}) {
        NavMeshAgent& late = c->Add(kWalkers);
        ASSERT_TRUE(late.isOnNavMesh());
        ASSERT_TRUE(late.SetDestination(Goal(kWalkers)));
    }
    for (int f = 0; f < 240; f += 30) {
        for (Crowd* c : {&roomy, &tight}) c->s.Step(30);
        expectSame(("frame " + std::to_string(f + 30) + " after the crowd grew").c_str());
    }
}

// Searches still under way when the crowd grows are searched again and reach their ends.
TEST(NavCrowdGrowth, WalkersWhosePathsWereBeingSearchedStillArrive) {
    Crowd c(4);
    ASSERT_TRUE(c.s.nav().Build(Hall()));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(c.Add(i).SetDestination(Goal(i)));
    // The fifth joins before any frame has run the searches: the crowd grows under them.
    ASSERT_TRUE(c.Add(4).SetDestination(Goal(4)));
    const int frames = c.s.StepUntil(
        [&] {
            for (int i = 0; i < 5; ++i) {
                if (navtest::FlatDistance(c.agents[i]->transform().position(), Goal(i)) > 0.3f)
                    return false;
            }
            return true;
        },
        60 * 40);
    EXPECT_GT(frames, 0);
    for (NavMeshAgent* a : c.agents) EXPECT_TRUE(a->hasPath());
}

// A floor cut by walls into a long zig-zag: paths across it take more than one frame's search.
NavBuildInput Zigzag() {
    NavBuildInput in;
    in.walkable.push_back(Floor(0, 0, 40, 12));
    for (int i = 0; i < 9; ++i) {
        const float x = -16.0f + 4.0f * static_cast<float>(i);
        const float z = i % 2 == 0 ? 1.0f : -1.0f;  // a gap at one end, then the other
        in.obstacles.push_back(Box({x, 1, z}, {0.3f, 2, 10}));
    }
    return in;
}

// Growing while long searches are queued or half done: they are searched again and end well.
TEST(NavCrowdGrowth, SearchesUnderWayWhenTheCrowdGrowsAreSearchedAgain) {
    Crowd c(6);
    ASSERT_TRUE(c.s.nav().Build(Zigzag()));
    auto start = [](int i) { return Vec3(-18.5f, 0, -4.0f + 1.5f * static_cast<float>(i)); };
    auto goal = [](int i) { return Vec3(18.5f, 0, 4.0f - 1.5f * static_cast<float>(i)); };
    for (int i = 0; i < 6; ++i) {
        c.agents.push_back(&c.s.AddAgent("Z" + std::to_string(i), start(i)));
        ASSERT_TRUE(c.agents.back()->SetDestination(goal(i)));
    }
    c.s.Step();
    int pending = 0;
    for (NavMeshAgent* a : c.agents) pending += a->pathPending() ? 1 : 0;
    ASSERT_GT(pending, 0) << "some searches are still under way when the crowd grows";
    c.agents.push_back(&c.s.AddAgent("Z6", start(6)));
    ASSERT_TRUE(c.agents.back()->SetDestination(goal(6)));
    const int frames = c.s.StepUntil(
        [&] {
            for (int i = 0; i < 7; ++i) {
                if (navtest::FlatDistance(c.agents[i]->transform().position(), goal(i)) > 0.3f)
                    return false;
            }
            return true;
        },
        60 * 90);
    EXPECT_GT(frames, 0);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(c.agents[i]->pathStatus(), NavPathStatus::PathComplete) << i;
        EXPECT_LT(navtest::FlatDistance(c.agents[i]->transform().position(), goal(i)), 0.3f) << i;
    }
}

// The crowd grows in steps up to maxAgents and no further: the next agent stays off the mesh
// with an error naming the limit, and a freed place is taken again.
TEST(NavCrowdGrowth, GrowsUpToTheLimitAndNoFurther) {
    struct Case {
        int start;
        int limit;
    };
    for (const Case k : {Case{1, 9}, Case{4, 9}, Case{16, 9}, Case{9, 9}}) {
        SCOPED_TRACE("start " + std::to_string(k.start) + ", limit " + std::to_string(k.limit));
        Crowd c(k.start, k.limit);
        ASSERT_TRUE(c.s.nav().Build(Hall()));
        for (int i = 0; i < k.limit; ++i) EXPECT_TRUE(c.Add(i).isOnNavMesh());
        EXPECT_FALSE(c.s.Logged("the crowd is full"));
        NavMeshAgent& extra = c.Add(k.limit);
        EXPECT_FALSE(extra.isOnNavMesh());
        EXPECT_TRUE(c.s.Logged("the crowd is full (" + std::to_string(k.limit) + " agents)"));
        c.agents[3]->SetEnabled(false);
        extra.SetEnabled(false);
        extra.SetEnabled(true);
        EXPECT_TRUE(extra.isOnNavMesh()) << "takes the place the disabled walker left";
        EXPECT_TRUE(extra.SetDestination(Goal(0)));
    }
}

// A rebuilt mesh makes a crowd big enough for every agent there is at once.
TEST(NavCrowdGrowth, ARebuildMakesRoomForEveryAgent) {
    Crowd c(2);
    ASSERT_TRUE(c.s.nav().Build(Hall()));
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(c.Add(i).SetDestination(Goal(i)));
    ASSERT_TRUE(c.s.nav().Build(Hall()));
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(c.agents[i]->isOnNavMesh());
        EXPECT_TRUE(c.agents[i]->pathPending() || c.agents[i]->hasPath());
    }
    EXPECT_FALSE(c.s.Logged("the crowd is full"));
}

}  // namespace
}  // namespace vk
