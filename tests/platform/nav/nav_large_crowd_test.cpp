// A crowd above the large-crowd size steers with the shallower avoidance search; at or below it
// every walker moves exactly as with no such size at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "nav_test_scene.h"

namespace vk {
namespace {

// The test cases sit around this count: a size of 6 or 56 is not exceeded by six walkers, while 5
// or 1 is.
constexpr int kRingWalkers = 6;

// What one run leaves behind to compare with another. The positions stay empty if the run ends
// before the sampled frame, so a caller checks their count first.
struct RingResult {
    std::vector<Vec3> positions;  // after the first frames
    bool large = false;
    bool allArrived = false;
    float closest = std::numeric_limits<float>::max();
};

// Six walkers on a ring, each sent across to the opposite side, so all meet in the middle.
RingResult RingWalk(int largeCrowdAgents) {
    navtest::NavScene s;
    // Set before the build and before any walker joins, so the whole run steers under one size.
    // The baseline run passes 0, which stands for having no size.
    s.nav().settings().largeCrowdAgents = largeCrowdAgents;
    NavBuildInput in;
    in.walkable.push_back(navtest::Floor(0, 0, 24, 24));
    EXPECT_TRUE(s.nav().Build(in));
    std::vector<NavMeshAgent*> agents;
    std::vector<Vec3> goals;
    for (int i = 0; i < kRingWalkers; ++i) {
        // Walkers stand at equal angles, 60 degrees apart: walker 1 starts near (3, 0, 5.2) and is
        // sent to (-3, 0, -5.2).
        const float a = 6.2831853f * static_cast<float>(i) / kRingWalkers;
        const Vec3 start(6.0f * std::cos(a), 0.0f, 6.0f * std::sin(a));
        agents.push_back(&s.AddAgent("W" + std::to_string(i), start));
        goals.push_back(-start);
        EXPECT_TRUE(agents.back()->SetDestination(goals.back()));
    }
    RingResult w;
    int frame = 0;
    const int frames = s.StepUntil(
        [&] {
            for (int i = 0; i < kRingWalkers; ++i) {
                if (navtest::FlatDistance(agents[i]->transform().position(), goals[i]) > 0.1f)
                    return false;
            }
            return true;
        },
        60 * 30,
        [&] {
            // Runs are compared at one fixed frame, because they may take different times to
            // finish and their end positions would say little about the steering in between.
            if (++frame == 200) {
                for (NavMeshAgent* a : agents) w.positions.push_back(a->transform().position());
                w.large = s.nav().steersAsLargeCrowd();
            }
            // Starting j after i measures each of the 15 pairs once. The minimum is kept over the
            // whole run, so a brief overlap in the middle is still seen after the walkers have
            // parted.
            for (int i = 0; i < kRingWalkers; ++i) {
                for (int j = i + 1; j < kRingWalkers; ++j) {
                    w.closest = std::min(w.closest,
                                         navtest::FlatDistance(agents[i]->transform().position(),
                                                               agents[j]->transform().position()));
                }
            }
        });
    w.allArrived = frames > 0;
    return w;
}

// Compares raw bytes rather than values, so even 0.0 against -0.0 counts as a difference, and no
// tolerance can hide a changed steering step.
bool SamePositionBits(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(Vec3)) != 0) return false;
    }
    return true;
}

TEST(NavLargeCrowd, OnlyACrowdAboveTheSizeSteersTheLighterWay) {
    // The run with no size is the yardstick for every case below, which relies on equal input
    // giving equal movement from run to run.
    const RingResult full = RingWalk(0);
    ASSERT_EQ(full.positions.size(), static_cast<std::size_t>(kRingWalkers));
    EXPECT_FALSE(full.large);
    struct Case {
        int largeCrowdAgents;
        bool large;
    };
    for (const Case c : {Case{kRingWalkers, false}, Case{kRingWalkers + 50, false},
                         Case{kRingWalkers - 1, true}, Case{1, true}}) {
        SCOPED_TRACE("large crowd above " + std::to_string(c.largeCrowdAgents));
        const RingResult w = RingWalk(c.largeCrowdAgents);
        EXPECT_EQ(w.large, c.large);
        // At or below the size nothing changes, bit for bit; above it the paths are others.
        EXPECT_EQ(SamePositionBits(w.positions, full.positions), !c.large);
        EXPECT_TRUE(w.allArrived);
        // The least distance allowed between two centres is 0.55, which leaves 5 cm of slack for
        // both kinds of steering.
        EXPECT_GT(w.closest, 2 * 0.3f - 0.05f) << "walkers keep apart";
    }
}

TEST(NavLargeCrowd, ACrowdBackDownToTheSizeSteersFullyAgain) {
    navtest::NavScene s;
    s.nav().settings().largeCrowdAgents = 2;
    NavBuildInput in;
    in.walkable.push_back(navtest::Floor(0, 0, 24, 24));
    ASSERT_TRUE(s.nav().Build(in));
    std::vector<NavMeshAgent*> agents;
    // None of these walkers gets a destination, so the test also shows that agents standing still
    // count towards the crowd size.
    for (int i = 0; i < 3; ++i)
        agents.push_back(&s.AddAgent("W" + std::to_string(i), {-5.0f, 0.0f, 2.0f * i}));
    s.Step();
    EXPECT_TRUE(s.nav().steersAsLargeCrowd());
    // Three walkers exceed the size of 2, but the two left after this do not. The step that
    // follows lets the crowd take the change in before the answer is read again.
    agents.back()->SetEnabled(false);
    s.Step();
    EXPECT_FALSE(s.nav().steersAsLargeCrowd());
}

}  // namespace
}  // namespace vk
