/*
 * Walks NavMeshAgent objects over small meshes, frame by frame, and checks what they report
 * against where their bodies really go. A test builds a mesh from a NavBuildInput, adds an agent
 * through NavScene, gives it a destination, steps the scene and then reads path state, remaining
 * distance, position and log lines. Each run has a NavScene of its own, so no agent, mesh or log
 * carries over from one to the next. Build normally comes before SetDestination, which is refused
 * without a mesh, though an agent added earlier is placed when the build happens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nav_test_scene.h"

namespace vk {
namespace {

using navtest::Floor;
using navtest::NavScene;
using navtest::WallScene;

// A 20 x 20 m floor with a 2 m tall wall at x in [-0.5, 0.5], z in [-4, 4].
const Vec2 kWallLo{-0.5f, -4.0f};
// Both corners are in the ground plane, so the second component is z, not height. They have to
// match the wall that WallScene builds, or the clearance check measures against the wrong
// rectangle.
const Vec2 kWallHi{0.5f, 4.0f};

// One way of arriving. Both settings go onto the agent in the AddAgent callback, and name becomes
// the test's suffix as well as the tag on failures.
struct ArrivalCase {
    const char* name;
    float stoppingDistance;
    bool autoBraking;
};

class NavArrival : public ::testing::TestWithParam<ArrivalCase> {};

// Round the wall to the far side: the body never enters the wall, the remaining distance only
// falls while walking and ends within the stopping distance, and the agent then stays put.
TEST_P(NavArrival, WalksAroundTheWallAndStopsWithinStoppingDistance) {
    const ArrivalCase c = GetParam();
    NavScene s;
    ASSERT_TRUE(s.nav().Build(WallScene()));
    NavMeshAgent& agent = s.AddAgent("Walker", {-5, 0, 0}, [&](NavMeshAgent& a) {
        a.stoppingDistance = c.stoppingDistance;
        a.autoBraking = c.autoBraking;
    });
    const Vec3 goal(5, 0, 0);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.pathPending());

    // The two start values let the first sample through: any real distance is below max, and no
    // first remaining distance can count as a rise above infinity.
    float closestToWall = std::numeric_limits<float>::max();
    float lastRemaining = std::numeric_limits<float>::infinity();
    int rises = 0;
    // The wait is capped at 1200 frames. The condition needs both a settled body and a short
    // remaining distance, so neither a pause on the way nor running through the goal passes as
    // arrival.
    const int frames = s.StepUntil(
        [&] { return navtest::Settled(agent) && agent.remainingDistance() <= c.stoppingDistance; },
        60 * 20,
        [&] {
            const Vec3 p = agent.transform().position();
            // Passing p as both ends makes the segment a single point, so this is the distance
            // from the agent's centre to the wall's rectangle.
            closestToWall =
                std::min(closestToWall, navtest::SegmentToRectDistance(p, p, kWallLo, kWallHi));
            const float r = agent.remainingDistance();
            // A failed ASSERT inside this lambda returns from the lambda only. The failure is
            // recorded, but it does not by itself end the stepping or the test.
            ASSERT_FALSE(std::isnan(r));
            // While the search runs, the remaining distance is the straight line, 10 m here. It
            // jumps to about 13 m once the path round the wall is known, so pending frames are
            // left out to keep that jump from counting as a rise.
            if (!agent.pathPending()) {
                ASSERT_TRUE(std::isfinite(r));
                // Compared with the previous known frame, not the lowest so far, so the 5 cm
                // allowance is for one frame's jitter.
                if (r > lastRemaining + 0.05f) ++rises;
                lastRemaining = r;
            }
        });
    ASSERT_GT(frames, 0) << c.name << ": did not arrive; remaining " << agent.remainingDistance();
    // The centre should stay a radius away from the wall; 0.1 m is allowed for cutting the corner.
    EXPECT_GT(closestToWall, agent.radius - 0.1f) << c.name;
    EXPECT_EQ(rises, 0) << c.name;
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::PathComplete);
    const float gap = glm::distance(agent.transform().position(), goal);
    EXPECT_LE(gap, c.stoppingDistance + 0.05f) << c.name;
    // Only a braking agent is held to a lower bound, since one that does not brake may coast
    // closer to the goal. With a stopping distance of 1 m, braking must end between 0.9 and 1.05 m
    // from it.
    if (c.autoBraking) {
        EXPECT_GE(gap, c.stoppingDistance - 0.1f) << c.name << ": stopped at the stopping distance";
    }

    const Vec3 at = agent.transform().position();
    // Another 60 frames show that arrival is stable: the body must not drift, creep on or turn
    // back.
    s.Step(60);
    EXPECT_LT(glm::distance(agent.transform().position(), at), 0.01f) << c.name;
    EXPECT_LE(agent.remainingDistance(), c.stoppingDistance) << c.name;
}

// The last argument turns each case's name into the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NavArrival,
                         ::testing::Values(ArrivalCase{"ToThePointBraking", 0.0f, true},
                                           ArrivalCase{"ToThePointNoBraking", 0.0f, false},
                                           ArrivalCase{"OneMetreShortBraking", 1.0f, true},
                                           ArrivalCase{"OneMetreShortNoBraking", 1.0f, false},
                                           ArrivalCase{"FarShortBraking", 2.5f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(NavAgent, TheObjectFacesWhereItWalks) {
    NavScene s;
    ASSERT_TRUE(s.nav().Build(WallScene()));
    // At z = 6 the way is clear of the wall, which ends at z = 4, so the walk is a straight line
    // and the expected heading is exactly +x.
    NavMeshAgent& agent = s.AddAgent("Walker", {-8, 0, 6});
    ASSERT_TRUE(agent.SetDestination({8, 0, 6}));
    s.Step(90);
    // Walking along +x: forward turns to +x, at most angularSpeed degrees a second.
    EXPECT_GT(agent.transform().forward().x, 0.99f);
    // The new destination lies directly behind, so an agent still turning its object would have to
    // swing it half round. An unchanged rotation therefore proves the flag is obeyed.
    agent.updateRotation = false;
    const Quat held = agent.transform().rotation();
    ASSERT_TRUE(agent.SetDestination({-8, 0, 6}));
    s.Step(60);
    EXPECT_LT(AngleBetween(agent.transform().rotation(), held), 1e-3f);
}

TEST(NavAgent, AutoBrakingSlowsAheadOfTheDestination) {
    // Returns a value, so it uses EXPECT: ASSERT needs a function that returns void. Each call has
    // its own scene, and the two runs differ only in braking.
    auto speedAtTwoMetres = [](bool braking) {
        NavScene s;
        NavBuildInput in;
        in.walkable.push_back(Floor(0, 0, 30, 10));
        EXPECT_TRUE(s.nav().Build(in));
        // The run is 24 m long, and reaching 6 m/s at 4 m/s² takes 36 / 8 = 4.5 m. The agent is
        // thus at full speed well before the last 2 m, where the two runs should part.
        NavMeshAgent& agent = s.AddAgent("Runner", {-12, 0, 0}, [&](NavMeshAgent& a) {
            a.speed = 6.0f;
            a.acceleration = 4.0f;
            a.autoBraking = braking;
        });
        EXPECT_TRUE(agent.SetDestination({12, 0, 0}));
        s.StepUntil([&] { return !agent.pathPending() && agent.remainingDistance() <= 2.0f; },
                    60 * 20);
        return glm::length(agent.velocity());
    };
    // Braking at 4 m/s² from 2 m out allows at most 4 m/s; without it the agent runs at 6.
    EXPECT_LT(speedAtTwoMetres(true), 4.3f);
    EXPECT_GT(speedAtTwoMetres(false), 5.5f);
}

// Follows the path state in order: nothing asked, search pending, path found, path reset. Pending
// and hasPath are not true together at any point checked.
TEST(NavAgent, PathIsPendingUntilTheCrowdHasOne) {
    NavScene s;
    ASSERT_TRUE(s.nav().Build(WallScene()));
    NavMeshAgent& agent = s.AddAgent("Walker", {-5, 0, 0});
    EXPECT_FALSE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f) << "no destination, nothing remains";

    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    EXPECT_TRUE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());
    // Until the search ends only the straight line is known.
    EXPECT_NEAR(agent.remainingDistance(), 10.0f, 0.05f);
    const int frames = s.StepUntil([&] { return !agent.pathPending(); }, 30);
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::PathComplete);
    // The shortest way is two legs bending at about (0, 4.3), just past the wall's end: 2 *
    // sqrt(25 + 18.49) is about 13.2 m. Less 0.3 m of slack that still rules out the 10 m straight
    // line.
    EXPECT_GT(agent.remainingDistance(), 2.0f * std::sqrt(25.0f + 4.3f * 4.3f) - 0.3f)
        << "round the wall";

    const std::vector<Vec3> corridor = s.nav().DebugCorridor(agent);
    // Start, goal and at least one bend between them; two points would be a line through the wall.
    ASSERT_GE(corridor.size(), 3u);
    EXPECT_LT(glm::distance(corridor.front(), agent.transform().position()), 0.05f);
    EXPECT_LT(glm::distance(corridor.back(), Vec3(5, 0, 0)), 0.05f);

    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_TRUE(s.nav().DebugCorridor(agent).empty());
}

// Game code often sets the same destination every frame; that must not restart the search each
// time and leave the path pending for ever.
TEST(NavAgent, SameDestinationEveryFrameStillArrives) {
    NavScene s;
    NavBuildInput in = WallScene();
    // A maze of walls makes the path long enough to need more than one frame of searching.
    for (int i = 0; i < 6; ++i) {
        // Walls stand at x = -8, -5, -2, 1, 4 and 7. Each is 17 m long on a 20 m floor and shifted
        // 1.5 m to alternate sides, so the 3 m gap changes ends and the agent has to weave.
        const float x = -8.0f + 3.0f * static_cast<float>(i);
        const float z = (i % 2 == 0) ? 1.5f : -1.5f;
        in.obstacles.push_back(navtest::Box({x, 1, z}, {0.4f, 2, 17}));
    }
    ASSERT_TRUE(s.nav().Build(in));
    NavMeshAgent& agent = s.AddAgent("Walker", {-9.5f, 0, 0});
    int pendingFrames = 0;
    const int frames = s.StepUntil(
        [&] {
            return !agent.pathPending() && navtest::Settled(agent) &&
                   agent.remainingDistance() <= 0.0f;
        },
        60 * 40,
        [&] {
            // The same point is asked for again while the search runs and while the agent walks,
            // and each request must still be accepted.
            EXPECT_TRUE(agent.SetDestination({9.5f, 0, 0}));
            if (agent.pathPending()) ++pendingFrames;
        });
    EXPECT_GT(frames, 0);
    // If each request restarted the search, the path would stay pending for the whole run; a bound
    // of 30 frames leaves room for one long search only.
    EXPECT_LT(pendingFrames, 30);
}

TEST(NavAgent, StopHoldsThePathAndResumeFinishesIt) {
    NavScene s;
    ASSERT_TRUE(s.nav().Build(WallScene()));
    NavMeshAgent& agent = s.AddAgent("Walker", {-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    s.Step(60);
    // The agent must be moving before it is stopped, or standing still afterwards would prove
    // nothing.
    ASSERT_GT(glm::length(agent.velocity()), 2.0f);

    // Through the registry, as a scenario would.
    const FieldInfo* stopped = agent.Type().FindField("isStopped");
    ASSERT_NE(stopped, nullptr);
    ASSERT_TRUE(stopped->set(agent, Value(true)));
    EXPECT_TRUE(agent.isStopped());
    // These 90 frames are for slowing down. The position to hold is taken only after them, so
    // braking distance is not mistaken for drift.
    s.Step(90);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    const Vec3 held = agent.transform().position();
    const float remaining = agent.remainingDistance();
    s.Step(60);
    EXPECT_LT(glm::distance(agent.transform().position(), held), 1e-4f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.remainingDistance(), remaining, 1e-3f);
    // It was stopped well short of the goal, so the arrival below has to come from resuming.
    EXPECT_GT(remaining, 3.0f);

    // No new destination is given: the agent must finish on the path it kept while stopped.
    agent.SetIsStopped(false);
    const int frames = s.StepUntil(
        [&] { return navtest::Settled(agent) && agent.remainingDistance() <= 0.0f; }, 60 * 15);
    EXPECT_GT(frames, 0);
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(5, 0, 0)), 0.05f);
}

// A point asked for and the mesh point that should take its place, both in world metres.
struct OffMeshCase {
    const char* name;
    Vec3 asked;
    Vec3 expected;
};

class NavOffMesh : public ::testing::TestWithParam<OffMeshCase> {};

// A destination off the mesh is replaced by the mesh point nearest to it, and the agent goes there.
TEST_P(NavOffMesh, GoesToTheNearestPointOnTheMesh) {
    const OffMeshCase c = GetParam();
    NavScene s;
    ASSERT_TRUE(s.nav().Build(WallScene()));
    NavMeshAgent& agent = s.AddAgent("Walker", {-5, 0, -6});
    ASSERT_TRUE(agent.SetDestination(c.asked)) << c.name;
    // destination() gives the replaced point, not the one asked for, and does so before any frame
    // is stepped.
    EXPECT_LT(glm::distance(agent.destination(), c.expected), 0.2f)
        << c.name << ": got " << agent.destination().x << ", " << agent.destination().y << ", "
        << agent.destination().z;
    const int frames = s.StepUntil(
        [&] { return navtest::Settled(agent) && agent.remainingDistance() <= 0.0f; }, 60 * 20);
    ASSERT_GT(frames, 0) << c.name;
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::PathComplete) << c.name;
    EXPECT_LT(glm::distance(agent.transform().position(), c.expected), 0.2f) << c.name;
}

// The mesh ends 0.3 m short of edges and walls. The floor's edge at x = 10 therefore gives 9.7,
// and the wall's face at 0.5 gives 0.8. From x = 0.3 that face is the nearer one, 0.2 m away
// against 0.8 m.
INSTANTIATE_TEST_SUITE_P(Points, NavOffMesh,
                         ::testing::Values(OffMeshCase{"BeyondTheEdge", {15, 0, 2}, {9.7f, 0, 2}},
                                           OffMeshCase{"AboveTheFloor", {3, 4, 2}, {3, 0, 2}},
                                           OffMeshCase{"BelowTheFloor", {-2, -3, 1}, {-2, 0, 1}},
                                           OffMeshCase{
                                               "InsideTheWall", {0.3f, 1, 1}, {0.8f, 0, 1}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(NavAgent, DestinationFarFromAnyMeshIsRefused) {
    NavScene s;
    ASSERT_TRUE(s.nav().Build(WallScene()));
    NavMeshAgent& agent = s.AddAgent("Walker", {-5, 0, 0});
    // The point is 90 m past the floor's edge, whereas the 5 m overshoot in the cases above is
    // accepted: replacement has a limited reach.
    EXPECT_FALSE(agent.SetDestination({0, 0, 100}));
    EXPECT_TRUE(
        s.Logged("NavMeshAgent 'Walker': SetDestination failed: no navigation mesh within"));
    // One bad coordinate is enough for refusal, with a message of its own. Neither refusal may
    // leave a path or a pending search behind.
    EXPECT_FALSE(agent.SetDestination({0, std::numeric_limits<float>::quiet_NaN(), 0}));
    EXPECT_TRUE(s.Logged("is not a finite point"));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

// Two floors with a 3 m gap: the agent walks to the edge nearest its goal and waits there,
// and its remaining distance still counts the gap.
TEST(NavAgent, UnreachableDestinationStopsAtTheClosestPointWithAnHonestDistance) {
    NavScene s;
    NavBuildInput in;
    // The floors cover x from -10 to 0 and from 3 to 13, so the goal is on the mesh but no route
    // leads to it.
    in.walkable.push_back(Floor(-5, 0, 10, 20));
    in.walkable.push_back(Floor(8, 0, 10, 20));
    ASSERT_TRUE(s.nav().Build(in));
    NavMeshAgent& agent =
        s.AddAgent("Walker", {-5, 0, 0}, [](NavMeshAgent& a) { a.stoppingDistance = 0.5f; });
    const Vec3 goal(8, 0, 0);
    ASSERT_TRUE(agent.SetDestination(goal));

    s.StepUntil(
        [&] {
            // The agent also stands still at its start, x = -5, so being settled counts only once
            // it is near the gap. The result of the wait is not used; the position checks below
            // catch an agent that never got there.
            return navtest::Settled(agent) && !agent.pathPending() &&
                   agent.transform().position().x > -1.0f;
        },
        60 * 10,
        [&] {
            const float r = agent.remainingDistance();
            ASSERT_FALSE(std::isnan(r));
            if (!agent.pathPending()) {
                ASSERT_TRUE(std::isfinite(r));
            }
        });
    s.Step(120);
    const Vec3 p = agent.transform().position();
    // The floor ends at x = 0 and the mesh 0.3 m before it.
    EXPECT_NEAR(p.x, -0.3f, 0.2f) << "at the edge facing the goal";
    EXPECT_NEAR(p.z, 0.0f, 0.2f);
    EXPECT_LT(glm::length(agent.velocity()), 0.02f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::PathPartial);
    const float r = agent.remainingDistance();
    EXPECT_TRUE(std::isfinite(r));
    // From x = -0.3 the goal is 8.3 m away in a straight line. A distance measured only to the end
    // of the partial path would be near zero and read as arrival.
    EXPECT_GE(r, glm::distance(p, goal) - 1e-3f);
    EXPECT_GT(r, agent.stoppingDistance) << "never reads as arrived";
}

// A rebuild that takes the destination's floor away leaves no path at all: the distance is
// then infinite and the status invalid, never a false arrival.
TEST(NavAgent, DestinationLostInARebuildHasNoPath) {
    NavScene s;
    NavBuildInput wide;
    // This floor covers x from -10 to 40, and the later one only -10 to -2. The agent at -5 is on
    // both, while its destination at 35 is 37 m off the second.
    wide.walkable.push_back(Floor(15, 0, 50, 10));
    ASSERT_TRUE(s.nav().Build(wide));
    NavMeshAgent& agent = s.AddAgent("Walker", {-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({35, 0, 0}));

    NavBuildInput narrow;
    narrow.walkable.push_back(Floor(-6, 0, 8, 10));
    ASSERT_TRUE(s.nav().Build(narrow));
    // Checked with no frame stepped since the rebuild, so Build itself must put the agent back on
    // the mesh and settle the fate of its destination.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::PathInvalid);
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(s.Logged("no navigation mesh within"));
    const Vec3 at = agent.transform().position();
    s.Step(60);
    EXPECT_LT(glm::distance(agent.transform().position(), at), 1e-4f);
}

// One reason for refusal: whether a mesh is built, whether the agent is then disabled, and the log
// text that must explain it.
struct RefusedCase {
    const char* name;
    bool build;
    bool disable;
    const char* says;
};

class NavRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(NavRefused, SetDestinationSaysWhyItCannot) {
    const RefusedCase c = GetParam();
    NavScene s;
    if (c.build) {
        ASSERT_TRUE(s.nav().Build(WallScene()));
    }
    NavMeshAgent& agent = s.AddAgent("Walker", {-5, 0, 0});
    if (c.disable) agent.SetEnabled(false);
    EXPECT_FALSE(agent.SetDestination({5, 0, 0})) << c.name;
    EXPECT_TRUE(s.Logged(c.says)) << c.name;
    EXPECT_FALSE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());
    // Zero rather than infinity: a refused request leaves the agent as if nothing had been asked,
    // unlike a destination lost in a rebuild.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_FALSE(agent.Warp({1, 0, 1})) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, NavRefused,
    ::testing::Values(
        RefusedCase{
            "BeforeTheMeshIsBuilt", false, false,
            "NavMeshAgent 'Walker': SetDestination failed: no navigation mesh has been built."},
        RefusedCase{"Disabled", true, true,
                    "NavMeshAgent 'Walker': SetDestination needs an enabled agent"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(NavAgent, JoinsTheCrowdWhenEnabledAndLeavesWhenDisabledOrDestroyed) {
    NavScene s;
    NavMeshAgent& early = s.AddAgent("Early", {-5, 1, 0});
    // Enabled, but with no mesh to stand on yet.
    EXPECT_FALSE(early.isOnNavMesh());
    ASSERT_TRUE(s.nav().Build(WallScene()));
    EXPECT_TRUE(early.isOnNavMesh()) << "a build places the agents already enabled";
    EXPECT_NEAR(early.transform().position().y, 0.0f, 0.05f) << "snapped onto the floor";

    NavMeshAgent& late = s.AddAgent("Late", {5, 0.5f, 0});
    EXPECT_TRUE(late.isOnNavMesh());
    EXPECT_NEAR(late.transform().position().y, 0.0f, 0.05f);
    NavMeshAgent& lost = s.AddAgent("Lost", {50, 0, 0});
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_TRUE(s.Logged("NavMeshAgent 'Lost' at (50.00, 0.00, 0.00) is not within"));

    ASSERT_TRUE(early.SetDestination({-5, 0, 6}));
    early.SetEnabled(false);
    EXPECT_FALSE(early.isOnNavMesh());
    EXPECT_FALSE(early.hasPath());
    // Late and Lost remain. An enabled agent is counted even when it is off the mesh; a disabled
    // one is not.
    EXPECT_EQ(s.nav().agents().size(), 2u);
    const Vec3 parked = early.transform().position();
    s.Step(30);
    EXPECT_EQ(early.transform().position(), parked);
    early.SetEnabled(true);
    EXPECT_TRUE(early.isOnNavMesh());

    s.scene.Destroy(late.gameObject());
    s.Step();
    // Early is back and Late is gone, so the count is two again. A frame is stepped after Destroy
    // before counting.
    EXPECT_EQ(s.nav().agents().size(), 2u);
    // Disabling dropped the earlier path, so the destination has to be given again.
    ASSERT_TRUE(early.SetDestination({-5, 0, 6}));
    s.Step(30);
    EXPECT_GT(early.transform().position().z, 0.5f)
        << "the crowd goes on without the destroyed agent";
}

TEST(NavAgent, WarpMovesAtOnceAndKeepsTheDestination) {
    NavScene s;
    ASSERT_TRUE(s.nav().Build(WallScene()));
    NavMeshAgent& agent = s.AddAgent("Walker", {-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    s.Step(20);
    // By name, as a scenario would; the point is snapped onto the mesh.
    const Value args[] = {Value(Vec3(3, 1, 7))};
    ASSERT_TRUE(agent.CallOperation("Warp", args));
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(3, 0, 7)), 0.05f);
    // The speed gained in the first 20 frames must not carry over to the new place.
    EXPECT_LT(glm::length(agent.velocity()), 1e-4f);
    const int frames = s.StepUntil(
        [&] { return navtest::Settled(agent) && agent.remainingDistance() <= 0.0f; }, 60 * 10);
    ASSERT_GT(frames, 0);
    // From (3, 7) to (5, 0) is about 7.3 m in a straight line with no wall between, so 180 frames
    // are enough. No destination was set after the warp, so the arrival shows that the old one was
    // kept.
    EXPECT_LT(frames, 60 * 3) << "from (3, 7) the goal is near";
    EXPECT_FALSE(agent.Warp({100, 0, 0}));
    EXPECT_TRUE(s.Logged("Warp failed: no navigation mesh within"));
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// Fields the crowd cannot use (not a number, below their least) fall back to usable values,
// and each is warned about once however many frames it stays so.
TEST(NavAgent, UnusableFieldsFallBackWithOneWarningEach) {
    NavScene s;
    ASSERT_TRUE(s.nav().Build(navtest::WallScene()));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Three kinds of bad value: negative, not a number and negative infinity. A plain "less than
    // the minimum" test would miss the NaN, as comparisons with it are false.
    NavMeshAgent& odd = s.AddAgent("Odd", {-8, 0, 6}, [&](NavMeshAgent& a) {
        a.radius = -1.0f;
        a.height = nan;
        a.stoppingDistance = -std::numeric_limits<float>::infinity();
    });
    ASSERT_TRUE(odd.SetDestination({8, 0, 6}));
    s.Step(240);
    // It still walks, on its fallback size.
    EXPECT_GT(odd.transform().position().x, -2.0f);
    int warnings = 0;
    // Counts each line that names the agent, so a repeated warning, or one about something else,
    // also breaks the total of three. The loop below then checks that each field has its own.
    for (const LogLine& l : s.captured.Lines()) {
        if (l.text.find("NavMeshAgent 'Odd'") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 3);
    for (const char* field : {"radius", "height", "stoppingDistance"})
        EXPECT_TRUE(s.Logged(std::string("'Odd': ") + field + " must be a number")) << field;
}

}  // namespace
}  // namespace vk
