/*
 * Checks how agents sharing one mesh move among each other: they pass without overlapping, stand
 * still while time is stopped, keep apart when it runs fast, and repeat a run exactly. The tests
 * build an open floor, add agents, send them off and step the scene frame by frame. Where agents
 * cross, a callback run during stepping keeps the smallest distance seen between them, since a
 * brief overlap would not show in the final positions. RunRing records whole runs so that two can
 * be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nav_test_scene.h"

namespace vk {
namespace {

using navtest::Floor;
using navtest::NavScene;

NavBuildInput OpenFloor() {
    NavBuildInput in;
    in.walkable.push_back(Floor(0, 0, 24, 24));
    return in;
}

// Start and goal for two agents. Only B's speed is set by the case; A keeps its default.
struct CrossingCase {
    const char* name;
    Vec3 startA, goalA, startB, goalB;
    float speedB;
};

class NavCrossing : public ::testing::TestWithParam<CrossingCase> {};

// Two agents whose paths cross steer round each other: their bodies never overlap by more than
// a few centimetres, and both still arrive.
TEST_P(NavCrossing, AgentsPassWithoutWalkingThroughEachOther) {
    const CrossingCase c = GetParam();
    NavScene s;
    ASSERT_TRUE(s.nav().Build(OpenFloor()));
    NavMeshAgent& a = s.AddAgent("A", c.startA);
    NavMeshAgent& b = s.AddAgent("B", c.startB, [&](NavMeshAgent& x) { x.speed = c.speedB; });
    ASSERT_TRUE(a.SetDestination(c.goalA));
    ASSERT_TRUE(b.SetDestination(c.goalB));

    // Starts at the largest float so that the first measured distance replaces it.
    float closest = std::numeric_limits<float>::max();
    const int frames = s.StepUntil(
        [&] {
            return navtest::Settled(a) && navtest::Settled(b) && a.remainingDistance() <= 0.0f &&
                   b.remainingDistance() <= 0.0f;
        },
        60 * 30,
        [&] {
            closest = std::min(
                closest, navtest::FlatDistance(a.transform().position(), b.transform().position()));
        });
    EXPECT_GT(frames, 0) << c.name << ": both arrive; A " << a.remainingDistance() << " left at "
                         << a.transform().position().x << ", " << a.transform().position().z
                         << "; B " << b.remainingDistance() << " left at "
                         << b.transform().position().x << ", " << b.transform().position().z;
    // The distance is between centres, so bodies touch at the sum of the radii. With radii of 0.3
    // m, for example, the centres must stay more than 0.55 m apart.
    EXPECT_GT(closest, a.radius + b.radius - 0.05f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NavCrossing,
    ::testing::Values(
        CrossingCase{"HeadOn", {-8, 0, 0}, {8, 0, 0}, {8, 0, 0}, {-8, 0, 0}, 3.5f},
        CrossingCase{"RightAngle", {-8, 0, 0}, {8, 0, 0}, {0, 0, -8}, {0, 0, 8}, 3.5f},
        CrossingCase{"Overtaking", {-9, 0, 0}, {9, 0, 0}, {-6, 0, 0}, {9, 0, 1.5f}, 1.0f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(NavCrowd, TimeScaleZeroFreezesAgents) {
    NavScene s;
    ASSERT_TRUE(s.nav().Build(OpenFloor()));
    NavMeshAgent& walker = s.AddAgent("Walker", {-8, 0, 0});
    // Two agents standing in one another, which the crowd would push apart.
    NavMeshAgent& p = s.AddAgent("P", {5, 0, 5});
    NavMeshAgent& q = s.AddAgent("Q", {5.1f, 0, 5});
    ASSERT_TRUE(walker.SetDestination({8, 0, 0}));
    // Gets the walker moving before time stops, so the freeze is tested on an agent in mid-walk
    // and not on one that has yet to start.
    s.Step(30);

    s.clock.SetTimeScale(0.0f);
    const Vec3 w = walker.transform().position();
    const Vec3 pp = p.transform().position();
    const Vec3 qp = q.transform().position();
    const Quat wr = walker.transform().rotation();
    s.Step(120);
    // Compared exactly, with no tolerance: even a tiny drift over the 120 frozen frames is a
    // failure.
    EXPECT_EQ(walker.transform().position(), w);
    EXPECT_EQ(walker.transform().rotation(), wr);
    EXPECT_EQ(p.transform().position(), pp);
    EXPECT_EQ(q.transform().position(), qp);

    s.clock.SetTimeScale(1.0f);
    s.Step(30);
    // No new destination is given, so the walker has to go on with the order it had before the
    // freeze.
    EXPECT_GT(glm::distance(walker.transform().position(), w), 1.0f);
    // The pair started 0.1 m apart, so ending beyond 0.2 m shows that they are pushed apart once
    // time runs.
    EXPECT_GT(navtest::FlatDistance(p.transform().position(), q.transform().position()), 0.2f);
}

TEST(NavCrowd, HighTimeScaleStillKeepsAgentsApart) {
    NavScene s;
    ASSERT_TRUE(s.nav().Build(OpenFloor()));
    NavMeshAgent& a = s.AddAgent("A", {-8, 0, 0});
    NavMeshAgent& b = s.AddAgent("B", {8, 0, 0});
    ASSERT_TRUE(a.SetDestination({8, 0, 0}));
    ASSERT_TRUE(b.SetDestination({-8, 0, 0}));
    // Agents cover more ground per frame at this scale, so two meeting head-on have fewer frames
    // in which to steer clear.
    s.clock.SetTimeScale(8.0f);
    float closest = std::numeric_limits<float>::max();
    s.StepUntil(
        [&] { return a.remainingDistance() <= 0.0f && b.remainingDistance() <= 0.0f; }, 60 * 5,
        [&] {
            closest = std::min(
                closest, navtest::FlatDistance(a.transform().position(), b.transform().position()));
        });
    EXPECT_LE(a.remainingDistance(), 0.0f);
    EXPECT_GT(closest, a.radius + b.radius - 0.05f);
}

// Eight agents crossing through the middle of a room with a pillar, recorded frame by frame.
std::vector<Vec3> RunRing(std::uint64_t seed) {
    NavScene s(seed);
    NavBuildInput in = OpenFloor();
    in.obstacles.push_back(navtest::Box({0, 1, 0}, {1.5f, 2, 1.5f}, 30.0f));
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and don't
    // compile in a function that returns one.
    EXPECT_TRUE(s.nav().Build(in));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        // An eighth of a full turn per agent spreads the eight evenly round the circle.
        const float angle = static_cast<float>(i) * 0.785398f;
        const Vec3 start(7.0f * std::cos(angle), 0, 7.0f * std::sin(angle));
        agents.push_back(&s.AddAgent("R" + std::to_string(i), start, [&](NavMeshAgent& a) {
            // Speeds repeat as 2.5, 2.75 and 3.0, so the agents don't all reach the middle
            // together.
            a.speed = 2.5f + 0.25f * static_cast<float>(i % 3);
        }));
        // The negated start is the opposite point of the ring, so each straight line runs through
        // the pillar at the centre.
        EXPECT_TRUE(agents.back()->SetDestination(-start));
    }
    std::vector<Vec3> trace;
    for (int f = 0; f < 600; ++f) {
        s.Step();
        // Adds eight positions per frame in a fixed agent order, 4800 in all. The comparison and
        // the index arithmetic in the test below rely on this layout.
        for (NavMeshAgent* a : agents) trace.push_back(a->transform().position());
    }
    return trace;
}

TEST(NavCrowd, SameSceneSameInputsSamePositionsEveryFrame) {
    const std::vector<Vec3> first = RunRing(42);
    const std::vector<Vec3> second = RunRing(42);
    ASSERT_EQ(first.size(), second.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Counts exact mismatches, so a run that drifts gives one failure with a total instead of
        // thousands of messages.
        if (first[i] != second[i]) ++differing;
    }
    EXPECT_EQ(differing, 0u);
    // They really went somewhere: the last frame is far from the first.
    EXPECT_GT(glm::distance(first[0], first[first.size() - 8]), 10.0f);
}

}  // namespace
}  // namespace vk
