/*
 * Checks what a navigation mesh build makes of plain box scenes and what the mesh answers
 * afterwards. Each test sets up its own NavScene, hands boxes to Build and then asks for nearest
 * points, paths or debug triangles, with expected distances worked out from the box sizes and the
 * agent radius. Queries need a successful Build first, and the last test pins down what they
 * answer without one. The bad-input cases go the other way: they spoil a good scene and check that
 * the failed Build logs its reason while the earlier mesh and an agent walking on it carry on.
 */
#include <gtest/gtest.h>

#include <limits>

#include "nav_test_scene.h"

namespace vk {
namespace {

using navtest::Box;
using navtest::Floor;
using navtest::NavScene;
using navtest::WallScene;

TEST(NavBuild, FloorIsWalkableAndKeepsClearOfItsEdges) {
    NavScene s;
    ASSERT_TRUE(s.nav().Build(WallScene()));
    EXPECT_TRUE(s.nav().built());

    auto centre = s.nav().NearestPoint({-5, 0, 3}, 0.5f);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, -5.0f, 1e-3f);
    EXPECT_NEAR(centre->y, 0.0f, 0.1f);
    EXPECT_NEAR(centre->z, 3.0f, 1e-3f);

    // The edge is pulled in by the agent radius (0.3 m), to within a cell.
    auto edge = s.nav().NearestPoint({12, 0, 0}, 5.0f);
    ASSERT_TRUE(edge);
    // The floor ends at x = 10, so the walkable edge lies near 10 - 0.3 = 9.7. That is 2.3 m from
    // the query point: within the 5 m search above, beyond the 1 m search below.
    EXPECT_NEAR(edge->x, 9.7f, 0.16f);
    EXPECT_FALSE(s.nav().NearestPoint({12, 0, 0}, 1.0f)) << "the search radius is a limit";
}

struct ObstacleCase {
    const char* name;
    float height;
    bool topWalkable;
};

class NavObstacleHeight : public ::testing::TestWithParam<ObstacleCase> {};

// An obstacle is solid all the way through: no floor inside it, no floor on top of it unless it
// is low enough to step onto.
TEST_P(NavObstacleHeight, IsSolidAndOnlyALowOneIsSteppedOnto) {
    const ObstacleCase c = GetParam();
    NavScene s;
    NavBuildInput in;
    in.walkable.push_back(Floor(0, 0, 20, 20));
    // The centre sits at half the height so that the box stands on the floor: a 0.8 m desk is
    // centred at y = 0.4 and spans 0 to 0.8.
    in.obstacles.push_back(Box({0, c.height * 0.5f, 0}, {4, c.height, 4}));
    ASSERT_TRUE(s.nav().Build(in));

    // Inside the box at floor level.
    EXPECT_FALSE(s.nav().NearestPoint({0, 0, 0}, 0.25f)) << c.name;
    // On its top.
    EXPECT_EQ(s.nav().NearestPoint({0, c.height, 0}, 0.25f).has_value(), c.topWalkable) << c.name;
    // Beside it the floor is still there.
    EXPECT_TRUE(s.nav().NearestPoint({3, 0, 0}, 0.25f)) << c.name;
}

// The last argument turns each case's name into the test's suffix. GoogleTest needs these to be
// unique and made of letters and digits, so a new case can't have spaces in its name.
INSTANTIATE_TEST_SUITE_P(Heights, NavObstacleHeight,
                         ::testing::Values(ObstacleCase{"Kerb", 0.2f, true},
                                           ObstacleCase{"Desk", 0.8f, false},
                                           ObstacleCase{"TallerThanAnAgent", 3.0f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(NavBuild, RotatedObstacleBlocksWhereItStands) {
    NavScene s;
    NavBuildInput in;
    in.walkable.push_back(Floor(0, 0, 20, 20));
    // A 1 x 8 m wall turned 90 degrees lies along x.
    in.obstacles.push_back(Box({0, 1, 0}, {1, 2, 8}, 90.0f));
    ASSERT_TRUE(s.nav().Build(in));
    // Turned, the wall covers x from -4 to 4 and z from -0.5 to 0.5. Unturned it would be the
    // other way round, with (3, 0, 0) free and (0, 0, 3) blocked, so both checks fail if the
    // rotation is ignored.
    EXPECT_FALSE(s.nav().NearestPoint({3, 0, 0}, 0.2f));
    EXPECT_TRUE(s.nav().NearestPoint({0, 0, 3}, 0.2f));
}

TEST(NavBuild, FindPathGoesAroundTheWall) {
    NavScene s;
    ASSERT_TRUE(s.nav().Build(WallScene()));
    std::vector<Vec3> corners;
    ASSERT_TRUE(s.nav().FindPath({-5, 0, 0}, {5, 0, 0}, corners));
    // A straight path has just its two ends; a third corner means the path bends somewhere.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(navtest::FlatDistance(corners.front(), {-5, 0, 0}), 0.05f);
    EXPECT_LT(navtest::FlatDistance(corners.back(), {5, 0, 0}), 0.05f);
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        // The agent's clearance, less a little for the voxel rounding.
        EXPECT_GT(navtest::SegmentToRectDistance(corners[i - 1], corners[i], {-0.5f, -4.0f},
                                                 {0.5f, 4.0f}),
                  0.25f)
            << "segment " << i;
        length += glm::distance(corners[i - 1], corners[i]);
    }
    // Round the end of the wall: at least to z = 4.3 and back.
    EXPECT_GT(length, 2.0f * std::sqrt(25.0f + 4.3f * 4.3f) - 0.2f);
}

TEST(NavBuild, FindPathToAnIslandFails) {
    NavScene s;
    NavBuildInput in;
    // This floor spans x from -10 to 0 and the next one from 3 to 13, which leaves a 3 m gap that
    // nothing bridges.
    in.walkable.push_back(Floor(-5, 0, 10, 20));
    in.walkable.push_back(Floor(8, 0, 10, 20));
    ASSERT_TRUE(s.nav().Build(in));
    // Starts with a stale corner in it, so the check for an empty list proves that a failed search
    // clears its output.
    std::vector<Vec3> corners{{1, 2, 3}};
    EXPECT_FALSE(s.nav().FindPath({-5, 0, 0}, {8, 0, 0}, corners));
    EXPECT_TRUE(corners.empty());
    // A path within the second floor still works, so the failure above comes from the gap and not
    // from a floor that was left out.
    EXPECT_TRUE(s.nav().FindPath({8, 0, -5}, {8, 0, 5}, corners));
}

TEST(NavBuild, DebugTrianglesCoverTheFloorLessTheWall) {
    NavScene s;
    ASSERT_TRUE(s.nav().Build(WallScene()));
    const std::vector<Vec3> tris = s.nav().DebugTriangles();
    ASSERT_FALSE(tris.empty());
    // The list is flat, three points to a triangle, and the loop below reads it in threes.
    ASSERT_EQ(tris.size() % 3, 0u);
    float area = 0.0f;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const Vec3 p = tris[i + static_cast<std::size_t>(k)];
            EXPECT_LE(std::abs(p.x), 10.0f);
            EXPECT_LE(std::abs(p.z), 10.0f);
            EXPECT_NEAR(p.y, 0.0f, 0.15f);
        }
        // A triangle laid across the wall could have all its corners outside it, so the middle is
        // tested as well as the corners' bounds.
        const Vec3 centroid = (tris[i] + tris[i + 1] + tris[i + 2]) / 3.0f;
        EXPECT_FALSE(navtest::InsideRect(centroid, {-0.5f, -4.0f}, {0.5f, 4.0f}));
        // Half the length of the cross product of two edges is the triangle's area, whichever way
        // the triangle is wound.
        area += 0.5f * glm::length(glm::cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]));
    }
    // 19.4 m square after the clearance, less the wall grown by the clearance (1.6 x 8.6 m).
    const float expected = 19.4f * 19.4f - 1.6f * 8.6f;
    // Comes to 376.36 - 13.76 = 362.6 square metres, give or take 10.9. The sum catches holes and
    // doubled triangles, which the checks on single triangles can't see.
    EXPECT_NEAR(area, expected, expected * 0.03f);
}

// One way to spoil a good build: spoil edits the input or the settings in place, and says is a
// piece of the message that must then be logged.
struct BadInputCase {
    const char* name;
    std::function<void(NavBuildInput&, NavBuildSettings&)> spoil;
    const char* says;
};

class NavBadInput : public ::testing::TestWithParam<BadInputCase> {};

// A bad rebuild says why and leaves the working mesh and its agents alone.
TEST_P(NavBadInput, FailsWithAReasonAndKeepsTheOldMesh) {
    const BadInputCase c = GetParam();
    NavScene s;
    ASSERT_TRUE(s.nav().Build(WallScene()));
    NavMeshAgent& agent = s.AddAgent("A", {-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    // Lets the agent find its path and set off, so that the failed build meets an agent in
    // mid-walk.
    s.Step(10);
    const Vec3 before = agent.transform().position();

    NavBuildInput in = WallScene();
    // The settings are changed in place through settings(), so a copy is kept to put back once the
    // build has failed. Without that, the spoiled values would still be set while the agent walks
    // on.
    const NavBuildSettings good = s.nav().settings();
    c.spoil(in, s.nav().settings());
    // Drops what the first build and the walk logged, so the messages checked below can only come
    // from the failed build.
    s.captured.Clear();
    EXPECT_FALSE(s.nav().Build(in));
    s.nav().settings() = good;
    EXPECT_TRUE(s.Logged("Navigation mesh build failed")) << c.name;
    EXPECT_TRUE(s.Logged(c.says)) << c.name;
    EXPECT_TRUE(s.Logged("previous mesh stays in use")) << c.name;

    EXPECT_TRUE(s.nav().built());
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.hasPath());
    s.Step(10);
    EXPECT_GT(glm::distance(agent.transform().position(), before), 0.3f) << "the agent walks on";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, NavBadInput,
    ::testing::Values(
        BadInputCase{"NoFloor", [](NavBuildInput& in, NavBuildSettings&) { in.walkable.clear(); },
                     "no walkable floor"},
        BadInputCase{"NaNCentre",
                     [](NavBuildInput& in, NavBuildSettings&) {
                         in.obstacles[0].center.x = std::numeric_limits<float>::quiet_NaN();
                     },
                     "obstacle box 0 has a non-finite"},
        BadInputCase{
            "NegativeSize",
            [](NavBuildInput& in, NavBuildSettings&) { in.walkable[0].halfExtents.z = -1.0f; },
            "walkable box 0 has a negative size"},
        BadInputCase{"ZeroRotation",
                     [](NavBuildInput& in, NavBuildSettings&) {
                         // All four numbers are finite, but a quaternion of length zero describes
                         // no rotation, so it has to be refused under the same message.
                         in.obstacles[0].rotation = Quat(0, 0, 0, 0);
                     },
                     "non-finite centre, size or rotation"},
        BadInputCase{
            "HugeFloor",
            [](NavBuildInput& in, NavBuildSettings&) { in.walkable[0] = Floor(0, 0, 2000, 2000); },
            "too large"},
        BadInputCase{"ZeroCellSize",
                     [](NavBuildInput&, NavBuildSettings& st) { st.cellSize = 0.0f; },
                     "settings are out of range"},
        // A legal float far past what the grid's integer cells can count.
        BadInputCase{"ObstacleFarAway",
                     [](NavBuildInput& in, NavBuildSettings&) {
                         // The value is 2 to the power 31, one more than a signed 32-bit integer
                         // can hold. The scene already has its wall as obstacle 0, so the box
                         // added here is reported as box 1.
                         in.obstacles.push_back(Box({0, 1, 2147483648.0f}, {1, 1, 1}));
                     },
                     "obstacle box 1 reaches outside the world"},
        BadInputCase{"ObstacleHugeAtTheOrigin",
                     [](NavBuildInput& in, NavBuildSettings&) {
                         // Here the centre is fine and only the size is out of reach, so a check
                         // of centres alone would let it through. The value is still finite, just
                         // under the largest float.
                         in.obstacles.push_back(Box({0, 1, 0}, {1, 1, 3.0e38f}));
                     },
                     "obstacle box 1 reaches outside the world"},
        BadInputCase{"FloorFarBelow",
                     [](NavBuildInput& in, NavBuildSettings&) {
                         in.walkable.push_back(Floor(0, -1.0e12f, 4, 4));
                     },
                     "walkable box 1 reaches outside the world"},
        BadInputCase{"FloorAllCovered",
                     [](NavBuildInput& in, NavBuildSettings&) {
                         // Reaches 1 m past the 20 m floor on each side and is too high to step
                         // onto. The input itself is valid, so the failure shows only once no
                         // walkable area is left.
                         in.obstacles.push_back(Box({0, 1, 0}, {22, 2, 22}));
                     },
                     "no walkable area"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(NavBuild, QueriesBeforeABuildFindNothing) {
    NavScene s;
    EXPECT_FALSE(s.nav().built());
    EXPECT_FALSE(s.nav().NearestPoint({0, 0, 0}, 10.0f));
    std::vector<Vec3> corners;
    EXPECT_FALSE(s.nav().FindPath({0, 0, 0}, {1, 0, 0}, corners));
    EXPECT_TRUE(s.nav().DebugTriangles().empty());
}

}  // namespace
}  // namespace vk
