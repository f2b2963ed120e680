#include "app/logic/view_culling.h"

#include <cmath>

namespace vk {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix (glm is column-major): a point is inside when each row combination
    // with the fourth row is non-negative.
    const auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f && std::isfinite(len)) p /= len;
    }
}

bool Frustum::Touches(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

float UnitMeshRadius(const glm::mat4& model) {
    const float d2 = glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) +
                     glm::dot(glm::vec3(model[1]), glm::vec3(model[1])) +
                     glm::dot(glm::vec3(model[2]), glm::vec3(model[2]));
    return 0.5f * std::sqrt(d2);
}

bool FlatOnTheGround(const glm::mat4& model) {
    constexpr float kFlat = 0.16f;   // metres from bottom to top
    constexpr float kGround = 0.2f;  // the top's height at most
    const float height = std::abs(model[0].y) + std::abs(model[1].y) + std::abs(model[2].y);
    return height < kFlat && model[3].y + height * 0.5f < kGround;
}

std::size_t CullInto(const Frustum& frustum, const std::vector<DrawInstance>& in,
                     std::vector<DrawInstance>& out) {
    std::size_t dropped = 0;
    for (const DrawInstance& d : in) {
        const float r = UnitMeshRadius(d.model);
        // Anything not finite is kept: it is the renderer's to refuse, not the culling's.
        if (!std::isfinite(r) || frustum.Touches(glm::vec3(d.model[3]), r)) {
            out.push_back(d);
        } else {
            ++dropped;
        }
    }
    return dropped;
}

}  // namespace vk
