#pragma once

#include <array>
#include <vector>

#include "app/client/gl.h"
#include "app/logic/render_list.h"

namespace vk {

// The unit meshes (box, cylinder, sphere and capsule of size 1 centred on the origin; a 1x1
// plane facing up), each with its own instance buffer, so one draw call draws every copy of a
// shape.
class MeshLibrary {
  public:
    MeshLibrary();
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // Draws every instance of `kind`; returns the number of draw calls made (0 or 1).
    int Draw(MeshKind kind, const std::vector<DrawInstance>& instances);

  private:
    struct Mesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLuint instances = 0;
        GLsizei indexCount = 0;
        std::size_t capacity = 0;
    };
    std::array<Mesh, kMeshKinds> meshes_;
};

}  // namespace vk
