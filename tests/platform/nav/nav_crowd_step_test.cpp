// The crowd's own step against DetourCrowd's update: the same walkers given the same orders
// move bit for bit the same after every frame, on one thread or shared over several.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "nav_test_scene.h"

namespace vk {
namespace {

using navtest::Box;
using navtest::Floor;
using navtest::NavScene;

// A hall with two rows of pillars and a low wall, so walkers crowd through the gaps, and an
// island off its east end that no path reaches.
constexpr Vec3 kOnTheIsland{24.0f, 0, 0};
NavBuildInput PillarHall() {
    NavBuildInput in;
    in.walkable.push_back(Floor(0, 0, 30, 20));
    in.walkable.push_back(Floor(24, 0, 4, 4));
    for (int i = 0; i < 6; ++i) {
        const float x = -10.0f + 4.0f * static_cast<float>(i);
        in.obstacles.push_back(Box({x, 1, -3.0f}, {0.8f, 2, 0.8f}));
        in.obstacles.push_back(Box({x + 2.0f, 1, 3.0f}, {0.8f, 2, 0.8f}, 30.0f));
    }
    in.obstacles.push_back(Box({0, 0.5f, 7.5f}, {6, 1, 0.4f}));
    return in;
}

Vec3 StartPoint(int i) {
    return {-13.0f + 1.0f * static_cast<float>(i % 8), 0, -8.5f + 1.0f * static_cast<float>(i / 8)};
}

struct TwinWalkers {
    TwinWalkers(int threads, bool library) : s(1, threads) {
        s.nav().SetLibraryStep(library);
        built = s.nav().Build(PillarHall());
    }
    NavScene s;
    bool built = false;
    std::vector<NavMeshAgent*> agents;
};

// Where walker i is sent on its k-th order: the same for both crowds.
Vec3 RandomGoal(std::mt19937& rng) {
    std::uniform_real_distribution<float> x(-14.0f, 14.0f);
    std::uniform_real_distribution<float> z(-9.5f, 9.5f);
    return {x(rng), 0, z(rng)};
}

void ExpectSame(const TwinWalkers& lib, const TwinWalkers& ours, int frame) {
    ASSERT_EQ(lib.agents.size(), ours.agents.size());
    for (std::size_t i = 0; i < lib.agents.size(); ++i) {
        const NavMeshAgent& a = *lib.agents[i];
        const NavMeshAgent& b = *ours.agents[i];
        SCOPED_TRACE("frame " + std::to_string(frame) + ", walker " + std::to_string(i));
        const Vec3 pa = a.transform().position();
        const Vec3 pb = b.transform().position();
        ASSERT_EQ(pa.x, pb.x);
        ASSERT_EQ(pa.y, pb.y);
        ASSERT_EQ(pa.z, pb.z);
        ASSERT_EQ(a.velocity().x, b.velocity().x);
        ASSERT_EQ(a.velocity().y, b.velocity().y);
        ASSERT_EQ(a.velocity().z, b.velocity().z);
        ASSERT_EQ(a.remainingDistance(), b.remainingDistance());
        ASSERT_EQ(a.pathPending(), b.pathPending());
        ASSERT_EQ(a.hasPath(), b.hasPath());
        ASSERT_EQ(a.isOnNavMesh(), b.isOnNavMesh());
    }
}

// Forty walkers crossing the hall and sent on again and again, with the orders a game gives
// (a stop and a go, a warp, one leaving and a newcomer), checked after every frame.
TEST(NavCrowdStep, WalkersMoveBitForBitAsUnderTheLibrarysOwnUpdate) {
    constexpr int kWalkers = 40;
    constexpr int kFrames = 900;
    for (int threads : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        TwinWalkers lib(1, true);
        TwinWalkers ours(threads, false);
        ASSERT_TRUE(lib.built);
        ASSERT_TRUE(ours.built);
        std::mt19937 rngLib(99);
        std::mt19937 rngOurs(99);
        for (TwinWalkers* w : {&lib, &ours}) {
            std::mt19937& rng = w == &lib ? rngLib : rngOurs;
            for (int i = 0; i < kWalkers; ++i) {
                w->agents.push_back(&w->s.AddAgent("W" + std::to_string(i), StartPoint(i)));
                ASSERT_TRUE(w->agents.back()->SetDestination(RandomGoal(rng)));
            }
        }
        for (int f = 1; f <= kFrames; ++f) {
            for (TwinWalkers* w : {&lib, &ours}) {
                std::mt19937& rng = w == &lib ? rngLib : rngOurs;
                if (f % 50 == 0) {
                    for (NavMeshAgent* a : w->agents) {
                        if (a == w->agents[0] || a == w->agents[1])
                            continue;  // still for the island
                        if (a->isOnNavMesh() && a->remainingDistance() < 1.0f)
                            a->SetDestination(RandomGoal(rng));
                    }
                }
                // Paths that end short of where they were sent are planned again and again.
                if (f == 60) {
                    for (int i : {0, 1, 2})
                        w->agents[static_cast<std::size_t>(i)]->SetDestination(kOnTheIsland);
                }
                if (f == 120) w->agents[5]->SetIsStopped(true);
                if (f == 200) w->agents[5]->SetIsStopped(false);
                if (f == 240) w->agents[7]->Warp({10.0f, 0, -8.0f});
                if (f == 300) w->agents[11]->gameObject().SetActive(false);
                if (f == 360) {
                    w->agents.push_back(&w->s.AddAgent("Late", StartPoint(3)));
                    w->agents.back()->SetDestination({12.0f, 0, 8.0f});
                }
                if (f == 420) w->agents[2]->ResetPath();
                w->s.Step();
            }
            ExpectSame(lib, ours, f);
            if (HasFatalFailure()) return;
        }
        // The crowd was thick enough that the threads had passes to share.
        if (threads > 1) {
            EXPECT_GT(ours.s.nav().crowdSharedPasses(), kFrames / 2);
        }
        EXPECT_EQ(ours.s.nav().crowdThreads(), threads);
        // Walkers stood at their goals between orders, so answers kept for standing walkers
        // were given again; the library's twin keeps none.
        EXPECT_GT(ours.s.nav().standingMemoHits(), kFrames);
        EXPECT_EQ(lib.s.nav().standingMemoHits(), 0);
        // The island walkers stood at the hall's end of a path that stops short.
        EXPECT_EQ(ours.agents[0]->pathStatus(), NavPathStatus::PathPartial);
        EXPECT_EQ(ours.agents[1]->pathStatus(), NavPathStatus::PathPartial);
    }
}

}  // namespace
}  // namespace vk
