/*
 * Turns a rotated box into world-space triangles for rasterising, and into the axis-aligned bounds
 * that place it on a grid. Both take the box's rotation to be of unit length.
 */
#include "platform/nav/nav_box_mesh.h"

#include <array>

namespace vk {
namespace {

// Bits 0, 1 and 2 of `i` choose the positive side on x, y and z, so corner 5 is (+x, -y, +z).
Vec3 Corner(const NavBox& box, int i) {
    const Vec3 local((i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                     (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                     (i & 4) ? box.halfExtents.z : -box.halfExtents.z);
    return box.center + box.rotation * local;
}

}  // namespace

void AppendBoxTriangles(const NavBox& box, std::vector<float>& verts, std::vector<int>& tris) {
    const int base = static_cast<int>(verts.size() / 3);
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        corners[static_cast<std::size_t>(i)] = Corner(box, i);
        verts.push_back(corners[static_cast<std::size_t>(i)].x);
        verts.push_back(corners[static_cast<std::size_t>(i)].y);
        verts.push_back(corners[static_cast<std::size_t>(i)].z);
    }
    // Each face is the four corners sharing one bit (axis) at one value (side).
    for (int axis = 0; axis < 3; ++axis) {
        const int bit = 1 << axis;
        const int u = 1 << ((axis + 1) % 3);
        const int v = 1 << ((axis + 2) % 3);
        for (int side = 0; side < 2; ++side) {
            const int s = side ? bit : 0;
            // Walks round the face one bit at a time: axis 0, side 1 gives corners 1, 3, 7, 5,
            // split along 1 to 7.
            const std::array<int, 4> quad{s, s | u, s | u | v, s | v};
            std::array<int, 6> tri{quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
            Vec3 axisDir(0.0f);
            axisDir[axis] = side ? 1.0f : -1.0f;
            const Vec3 outward = box.rotation * axisDir;
            const Vec3 a = corners[static_cast<std::size_t>(tri[0])];
            const Vec3 n = glm::cross(corners[static_cast<std::size_t>(tri[1])] - a,
                                      corners[static_cast<std::size_t>(tri[2])] - a);
            // The same walk winds opposite sides alike, so one of them faces inwards until
            // swapped.
            if (glm::dot(n, outward) < 0.0f) {
                std::swap(tri[1], tri[2]);
                std::swap(tri[4], tri[5]);
            }
            for (int t : tri) tris.push_back(base + t);
        }
    }
}

void BoxBounds(const NavBox& box, Vec3& min, Vec3& max) {
    const glm::mat3 r = glm::mat3_cast(box.rotation);
    Vec3 extent(0.0f);
    // Sums each axis's reach: a unit half-size box turned 45 degrees about y spans 0.707 + 0.707 =
    // 1.414 either way on x.
    for (int col = 0; col < 3; ++col) extent += glm::abs(r[col]) * box.halfExtents[col];
    min = box.center - extent;
    max = box.center + extent;
}

}  // namespace vk
