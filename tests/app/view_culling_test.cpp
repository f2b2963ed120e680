/*
 * Tests which draw instances survive culling against a camera's view volume, and which count as
 * lying flat on the ground. Each instance is reduced to a sphere around its position, with a
 * radius taken from its model matrix, and the frustum keeps whatever that sphere touches. The
 * flatness check works from the model matrix alone, with no camera.
 */
#include "app/logic/view_culling.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace vk {
namespace {

// A camera at the origin looking along +z (left-handed, as the game), 60 degrees, 0.3 to 100 m.
glm::mat4 ViewProjection() {
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f);
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    return projection * view;
}

// The scale applies before the move, so size is the cube's edge length and p stays its centre.
DrawInstance At(const glm::vec3& p, float size) {
    DrawInstance d;
    d.model = glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(size));
    return d;
}

TEST(ViewCulling, KeepsWhatReachesIntoTheViewAndDropsTheRest) {
    const Frustum f(ViewProjection());
    struct Case {
        const char* what;
        glm::vec3 at;
        float size;
        bool kept;
    };
    // Size 4 gives a radius of 3.46, so a centre at z = -1 reaches z = 2.46, beyond the near
    // plane. At z = 10 the view's top edge is 10 * tan(30) = 5.77: a centre at 5.9 is outside, but
    // its 0.87 radius reaches in.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 1.0f, true},
        {"behind", {0, 0, -10}, 1.0f, false},
        {"behind but reaching past the eye", {0, 0, -1}, 4.0f, true},
        {"far off to the side", {60, 0, 10}, 1.0f, false},
        {"a wall off to the side reaching in", {20, 0, 10}, 30.0f, true},
        {"past the far plane", {0, 0, 140}, 1.0f, false},
        {"well above", {0, 40, 10}, 1.0f, false},
        {"just inside the top edge", {0, 5.9f, 10}, 1.0f, true},
    };
    std::vector<DrawInstance> in, out;
    for (const Case& c : cases) {
        EXPECT_EQ(f.Touches(c.at, UnitMeshRadius(At(c.at, c.size).model)), c.kept) << c.what;
        in.push_back(At(c.at, c.size));
    }
    const std::size_t dropped = CullInto(f, in, out);
    EXPECT_EQ(dropped + out.size(), in.size());
    EXPECT_EQ(out.size(), 4u);
}

TEST(ViewCulling, TheBoundingSphereHoldsTheWholeUnitMesh) {
    // Half the diagonal of a cube with edge 1. The slab below gives 0.5 * sqrt(40² + 0.1² + 30²),
    // about 25.
    EXPECT_NEAR(UnitMeshRadius(glm::mat4(1.0f)), 0.5f * std::sqrt(3.0f), 1e-5f);
    const glm::mat4 slab = glm::scale(glm::mat4(1.0f), glm::vec3(40.0f, 0.1f, 30.0f));
    EXPECT_NEAR(UnitMeshRadius(slab), 25.0f, 0.01f);
    // A broken matrix is kept for the renderer to deal with, not silently dropped.
    DrawInstance bad;
    bad.model[0][0] = std::numeric_limits<float>::quiet_NaN();
    std::vector<DrawInstance> out;
    EXPECT_EQ(CullInto(Frustum(ViewProjection()), {bad}, out), 0u);
    EXPECT_EQ(out.size(), 1u);
}

TEST(ViewCulling, FloorsRoadsAndRugsAreFlatOnTheGroundWallsAndPeopleAreNot) {
    // The yaw turns the box after it is scaled, so a turned rug keeps its thickness.
    const auto box = [](glm::vec3 at, glm::vec3 size, float yaw = 0.0f) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
        m = glm::rotate(m, glm::radians(yaw), glm::vec3(0, 1, 0));
        return glm::scale(m, size);
    };
    struct Case {
        const char* what;
        glm::mat4 model;
        bool flat;
    };
    // Being thin is not enough, as the high sign shows, and neither is a low centre: the wall on
    // its side is centred at 0.1 but is 4 tall.
    const Case cases[] = {
        {"the hall's floor", box({0, -0.05f, 0}, {40, 0.1f, 30}), true},
        {"a rug", box({0, 0.005f, -7}, {4, 0.01f, 15.5f}, 30.0f), true},
        {"a lane mark", box({3, -0.005f, -23}, {3, 0.01f, 0.14f}), true},
        {"a wall", box({0, 2, 15}, {40, 4, 0.3f}), false},
        {"a sign high up", box({0, 3.3f, -15}, {5, 0.1f, 0.9f}), false},
        {"a shoe", box({0, 0.03f, 0}, {0.1f, 0.06f, 0.25f}), true},
        {"a shin", box({0, 0.3f, 0}, {0.12f, 0.5f, 0.12f}), false},
        {"a wall lying on its side", box({0, 0.1f, 0}, {0.1f, 4, 3}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(FlatOnTheGround(c.model), c.flat) << c.what;
}

}  // namespace
}  // namespace vk
