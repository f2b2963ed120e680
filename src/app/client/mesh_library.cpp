/*
 * Builds each unit shape on the CPU as a Builder, uploads it once in the constructor, and then
 * draws many copies with one instanced call. The shape functions only append vertices and indices;
 * Builder::Triangle settles the winding for all of them. Every mesh keeps a vertex array that ties
 * its fixed geometry to its own refillable instance buffer, so Draw only has to bind, upload and
 * issue the call. Construction, drawing and destruction all need a current OpenGL context.
 */
#include "app/client/mesh_library.h"

#include <cmath>
#include <numbers>

#include "app/logic/math_constants.h"

namespace vk {
namespace {

// Interleaved layout sent to the GPU as it stands; the stride and the normal's offset in the
// constructor are taken from this struct.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct Builder {
    std::vector<Vertex> vertices;
    std::vector<GLuint> indices;

    // Never merges equal positions, because corners that meet at a hard edge need one vertex per
    // normal.
    GLuint Add(const glm::vec3& p, const glm::vec3& n) {
        vertices.push_back({p, n});
        return static_cast<GLuint>(vertices.size() - 1);
    }
    // Triangles wind so that their cross product points outwards (see the front-face note in
    // world_renderer.cpp).
    void Triangle(GLuint a, GLuint b, GLuint c, const glm::vec3& outward) {
        // The cross product gives the side the triangle faces. If it points against `outward`,
        // swapping two corners reverses the winding, so callers may pass the corners in either
        // order.
        const glm::vec3 n = glm::cross(vertices[b].position - vertices[a].position,
                                       vertices[c].position - vertices[a].position);
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // The corners must follow the outline in turn, since the quad is split along the p0-p2
    // diagonal.
    void Quad(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
              const glm::vec3& n) {
        const GLuint a = Add(p0, n), b = Add(p1, n), c = Add(p2, n), d = Add(p3, n);
        Triangle(a, b, c, n);
        Triangle(a, c, d, n);
    }
};

Builder Box() {
    Builder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            // Worked example for axis 0, sign +1: n = (1,0,0), u = (0,0.5,0), v = (0,0,0.5) and c
            // = (0.5,0,0), so the first corner is (0.5,-0.5,-0.5). Six faces with four vertices of
            // their own give 24 vertices and 36 indices.
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const glm::vec3 c = n * 0.5f;
            b.Quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return b;
}

// Each segment adds its own 4 side and 6 cap vertices, so 16 segments make 160 vertices and 192
// indices. At least 3 segments are needed: with 2, d0 + d1 is zero and cannot be normalized.
Builder Cylinder(int segments) {
    Builder b;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 d0(std::cos(a0), 0.0f, std::sin(a0));
        const glm::vec3 d1(std::cos(a1), 0.0f, std::sin(a1));
        const GLuint s0 = b.Add(d0 * 0.5f + glm::vec3(0, -0.5f, 0), d0);
        const GLuint s1 = b.Add(d1 * 0.5f + glm::vec3(0, -0.5f, 0), d1);
        const GLuint s2 = b.Add(d1 * 0.5f + glm::vec3(0, 0.5f, 0), d1);
        const GLuint s3 = b.Add(d0 * 0.5f + glm::vec3(0, 0.5f, 0), d0);
        // The side vertices carry radial normals for smooth shading, while this middle direction
        // only tells Triangle which way the flat facet faces.
        const glm::vec3 mid = glm::normalize(d0 + d1);
        b.Triangle(s0, s1, s2, mid);
        b.Triangle(s0, s2, s3, mid);
        for (float y : {-0.5f, 0.5f}) {
            // Doubling y turns -0.5 or 0.5 into a unit normal. The caps have their own rim
            // vertices so that the edge to the side stays sharp.
            const glm::vec3 n(0.0f, y * 2.0f, 0.0f);
            const GLuint c = b.Add(glm::vec3(0.0f, y, 0.0f), n);
            const GLuint e0 = b.Add(d0 * 0.5f + glm::vec3(0, y, 0), n);
            const GLuint e1 = b.Add(d1 * 0.5f + glm::vec3(0, y, 0), n);
            b.Triangle(c, e0, e1, n);
        }
    }
    return b;
}

// A grid of (rings + 1) by (segments + 1) vertices, 9 x 13 = 117 for Sphere(8, 12). The last
// column repeats the first one's positions, so the faces need no wrap-around index.
Builder Sphere(int rings, int segments) {
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            b.Add(n * 0.5f, n);
        }
    }
    // Rows lie one after another: with 12 segments, at(1, 0) is 13.
    const auto at = [&](int r, int s) { return static_cast<GLuint>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const GLuint a = at(r, s), c = at(r + 1, s), d = at(r + 1, s + 1), e = at(r, s + 1);
            const glm::vec3 out = b.vertices[a].normal + b.vertices[c].normal +
                                  b.vertices[d].normal + b.vertices[e].normal;
            // At the top pole a and e coincide, and at the bottom pole c and d do. Each of those
            // bands therefore gets one triangle per segment instead of a second one without area.
            if (r > 0) b.Triangle(a, c, e, out);
            if (r + 1 < rings) b.Triangle(e, c, d, out);
        }
    }
    return b;
}

// A pill of height 1 and diameter 1: a body from -0.3 to 0.3 and round ends 0.2 high, with
// smooth normals (the ends are half ellipsoids).
Builder Capsule(int rings, int segments) {
    Builder b;
    constexpr float kBody = 0.3f;
    constexpr float kCap = 0.2f;
    // Rings from the top pole to the bottom one; the two equators are repeated so the body
    // between them is a straight side.
    std::vector<std::pair<float, float>> profile;  // (angle from the top pole, y of the ring)
    // With 3 rings the upper half gives y = 0.5, 0.473, 0.4 and 0.3; the lower half mirrors it
    // from -0.3 to -0.5, making 8 rows.
    for (int r = 0; r <= rings; ++r) {
        const float phi = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(phi, kBody + kCap * std::cos(phi));
    }
    for (int r = 0; r <= rings; ++r) {
        const float phi =
            0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(phi, -kBody + kCap * std::cos(phi));
    }
    const int rows = static_cast<int>(profile.size());
    for (const auto& [phi, y] : profile) {
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float ring = 0.5f * std::sin(phi);
            const glm::vec3 p(ring * std::cos(theta), y, ring * std::sin(theta));
            // Each half is measured from the centre of its own ellipsoid. No ring lies between
            // -0.3 and 0.3, so the sign of y is enough to choose.
            const float cy = y > 0.0f ? kBody : -kBody;
            // An ellipsoid's normal is the offset from its centre divided by each squared
            // half-axis: 0.25 is 0.5 squared across, kCap squared is upwards. At the equators the
            // y part is about zero, so the normal is horizontal and shading runs smoothly into the
            // body.
            glm::vec3 n(p.x / 0.25f, (y - cy) / (kCap * kCap), p.z / 0.25f);
            const float len = glm::length(n);
            n = len > 1e-6f ? n / len : glm::vec3(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
            b.Add(p, n);
        }
    }
    const auto at = [&](int r, int s) { return static_cast<GLuint>(r * (segments + 1) + s); };
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            const GLuint a = at(r, s), c = at(r + 1, s), d = at(r + 1, s + 1), e = at(r, s + 1);
            const glm::vec3 out = b.vertices[a].normal + b.vertices[c].normal +
                                  b.vertices[d].normal + b.vertices[e].normal;
            // As in Sphere, the triangles that would collapse at a pole are left out; with 8 rows
            // the last band is r = 6.
            if (r > 0) b.Triangle(a, c, e, out);
            if (r + 2 < rows) b.Triangle(e, c, d, out);
        }
    }
    return b;
}

Builder Plane() {
    Builder b;
    const glm::vec3 n(0.0f, 1.0f, 0.0f);
    b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, n);
    return b;
}

}  // namespace

MeshLibrary::MeshLibrary() {
    // The order must match the values of MeshKind, because Draw uses the kind directly as the
    // index into meshes_.
    const std::array<Builder, kMeshKinds> shapes{Box(),   Cylinder(16),   Sphere(8, 12),
                                                 Plane(), Capsule(3, 10), Sphere(4, 6)};
    for (std::size_t k = 0; k < kMeshKinds; ++k) {
        Mesh& m = meshes_[k];
        const Builder& b = shapes[k];
        glGenVertexArrays(1, &m.vao);
        // The vertex array records the attribute pointers, the buffer bound at each pointer call,
        // and the index buffer. That is why each buffer is bound before its attributes are
        // described.
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(Vertex)),
                     b.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glGenBuffers(1, &m.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(b.indices.size() * sizeof(GLuint)), b.indices.data(),
                     GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(b.indices.size());

        // No storage is allocated yet: capacity starts at 0, so the first Draw with instances
        // allocates it.
        glGenBuffers(1, &m.instances);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        // A matrix attribute takes four slots, here 2 to 5, one vec4 column each at byte offsets
        // 0, 16, 32 and 48. They are read from the start of DrawInstance, so the matrix must stay
        // its first member. Divisor 1 advances them once per instance instead of once per vertex.
        for (GLuint col = 0; col < 4; ++col) {
            glEnableVertexAttribArray(2 + col);
            glVertexAttribPointer(2 + col, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                                  reinterpret_cast<const void*>(sizeof(glm::vec4) * col));
            glVertexAttribDivisor(2 + col, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              reinterpret_cast<const void*>(offsetof(DrawInstance, colour)));
        glVertexAttribDivisor(6, 1);
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              reinterpret_cast<const void*>(offsetof(DrawInstance, material)));
        glVertexAttribDivisor(7, 1);
    }
    // Unbinding keeps later index buffer bindings from changing the last mesh's vertex array.
    glBindVertexArray(0);
}

MeshLibrary::~MeshLibrary() {
    for (Mesh& m : meshes_) {
        glDeleteBuffers(1, &m.instances);
        glDeleteBuffers(1, &m.indices);
        glDeleteBuffers(1, &m.vertices);
        glDeleteVertexArrays(1, &m.vao);
    }
}

int MeshLibrary::Draw(MeshKind kind, const std::vector<DrawInstance>& instances) {
    if (instances.empty()) return 0;
    Mesh& m = meshes_[static_cast<std::size_t>(kind)];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    const std::size_t bytes = instances.size() * sizeof(DrawInstance);
    // Room for twice the need avoids a reallocation for each small growth: 10 instances reserve
    // space for 20, and only the 21st reallocates. The buffer's name stays the same, so the
    // pointers recorded in the vertex array remain valid.
    if (bytes > m.capacity) {
        m.capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
    return 1;
}

}  // namespace vk
