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

}  // namespace
}  // namespace vk
