// The nearest mesh point is found with a small search first; it must answer exactly as a search
// over the whole radius does, on every level and for points off, above and below the mesh.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "nav_test_scene.h"

namespace vk {
namespace {

using navtest::Box;
using navtest::Floor;
using navtest::NavScene;

// A hall with pillars, a low step up onto a dais, and an upper floor over part of the hall.
NavBuildInput Levels() {
    NavBuildInput in;
    in.walkable.push_back(Floor(0, 0, 30, 20));
    in.walkable.push_back(Box({8, 0.1f, 5}, {4, 0.2f, 4}));
    in.walkable.push_back(Box({-8, 2.9f, -4}, {8, 0.2f, 6}));
    for (int i = 0; i < 5; ++i)
        in.obstacles.push_back(Box({-8.0f + 4.0f * static_cast<float>(i), 1, 3}, {0.8f, 2, 0.8f}));
    in.obstacles.push_back(Box({4, 0.5f, -6}, {6, 1, 0.3f}, 30.0f));
    return in;
}

bool SameBits(const std::optional<Vec3>& a, const std::optional<Vec3>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->z == b->z);
}

std::string Where(Vec3 p, float r) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           ") within " + std::to_string(r);
}

TEST(NavNearest, TheSmallFirstSearchAnswersAsTheWholeRadiusDoes) {
    NavScene quick;
    NavScene whole;
    whole.nav().settings().nearestFirstLook = 0.0f;
    ASSERT_TRUE(quick.nav().Build(Levels()));
    ASSERT_TRUE(whole.nav().Build(Levels()));
    int compared = 0;
    int found = 0;
    for (float y : {-1.0f, 0.0f, 0.15f, 0.35f, 1.0f, 1.7f, 1.9f, 2.6f, 3.0f, 3.4f, 5.0f}) {
        for (float x = -17.0f; x <= 17.0f; x += 0.7f) {
            for (float z = -12.0f; z <= 12.0f; z += 0.7f) {
                for (float r : {0.5f, 2.0f, 6.0f, 20.0f}) {
                    const Vec3 p(x, y, z);
                    const auto a = quick.nav().NearestPoint(p, r);
                    const auto b = whole.nav().NearestPoint(p, r);
                    ++compared;
                    if (a) ++found;
                    EXPECT_TRUE(SameBits(a, b)) << Where(p, r);
                }
            }
        }
    }
    // The table reaches both kinds of answer.
    EXPECT_GT(found, compared / 2);
    EXPECT_LT(found, compared);
}

// Paths snap both ends with the same search, so they come out corner for corner the same.
TEST(NavNearest, PathsAreTheSameCornerForCorner) {
    NavScene quick;
    NavScene whole;
    whole.nav().settings().nearestFirstLook = 0.0f;
    ASSERT_TRUE(quick.nav().Build(Levels()));
    ASSERT_TRUE(whole.nav().Build(Levels()));
    const std::vector<std::pair<Vec3, Vec3>> trips = {
        {{-14, 0, -9}, {14, 0, 9}},  {{8, 0.3f, 5}, {-12, 0, 8}},      {{-8, 3, -4}, {-8, 0, -4}},
        {{0, 1.5f, 3}, {12, 0, -9}}, {{-20, 0, 0}, {20, 0, 0}},        {{4, 0, -6}, {4, 0, -3}},
        {{-6, 8, -3}, {9, 0.2f, 6}}, {{-15, 0, 9.8f}, {15, 0, -9.8f}},
    };
    for (const auto& [from, to] : trips) {
        std::vector<Vec3> a;
        std::vector<Vec3> b;
        const bool okA = quick.nav().FindPath(from, to, a);
        const bool okB = whole.nav().FindPath(from, to, b);
        SCOPED_TRACE(Where(from, 0) + " to " + Where(to, 0));
        EXPECT_EQ(okA, okB);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(SameBits(a[i], b[i])) << i;
    }
}

}  // namespace
}  // namespace vk
