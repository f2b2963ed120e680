#pragma once

#include <vector>

#include "platform/nav/nav_build_input.h"

namespace vk {

// Appends the 8 corners and 12 triangles of a box. Each triangle (a, b, c) has
// cross(b - a, c - a) pointing out of the box, the winding Recast's slope test reads.
void AppendBoxTriangles(const NavBox& box, std::vector<float>& verts, std::vector<int>& tris);

// The world-space bounds of a box.
void BoxBounds(const NavBox& box, Vec3& min, Vec3& max);

}  // namespace vk
