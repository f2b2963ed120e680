#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "app/logic/render_list.h"

namespace vk {

// The six planes of a view-projection's volume (clip space -w..w on every axis), pointing in.
struct Frustum {
    std::array<glm::vec4, 6> planes{};
    explicit Frustum(const glm::mat4& viewProjection);
    // Whether a sphere reaches into the volume.
    bool Touches(const glm::vec3& centre, float radius) const;
};

// The bounding sphere of a unit mesh (every kind fits in the unit cube) placed by `model`.
float UnitMeshRadius(const glm::mat4& model);

// Whether a unit mesh placed by `model` lies flat on the ground (floors, roads, rugs, marks):
// such things only receive shadows, they cast none worth drawing.
bool FlatOnTheGround(const glm::mat4& model);

// Appends the instances of `in` that reach into `frustum` to `out`; returns how many were left
// out.
std::size_t CullInto(const Frustum& frustum, const std::vector<DrawInstance>& in,
                     std::vector<DrawInstance>& out);

}  // namespace vk
