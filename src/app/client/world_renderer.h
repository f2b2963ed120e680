#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "app/client/gl_program.h"
#include "app/client/mesh_library.h"
#include "app/client/surface_text_renderer.h"
#include "app/logic/render_list.h"

namespace vk {

class Camera;
class Scene;
struct RenderSettings;

// The camera's matrices for one frame (left-handed view, z forward, as the game's space).
struct ViewMatrices {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    Vec3 position{0.0f};
    bool valid = false;
};
ViewMatrices ViewOf(const Camera& camera, float aspect);

// Draws the 3D view: the sky (tint, rotation, sun, stars), every look instanced per shape,
// outlines, and rain, lit by the sun and three-colour ambient, with fog, all from the scene's
// RenderSettings.
class WorldRenderer {
  public:
    explicit WorldRenderer(const std::string& fontPath);

    // Draws into the current framebuffer of `width` x `height` pixels; returns draw calls.
    int Draw(Scene& scene, const RenderList& list, const ViewMatrices& view, int width, int height,
             double time);

  private:
    void DrawSky(const RenderSettings& s, const ViewMatrices& view);
    void SetLighting(const GlProgram& p, const RenderSettings& s, const ViewMatrices& view);
    int DrawRain(Scene& scene, const RenderSettings& s, const ViewMatrices& view, double time);

    MeshLibrary meshes_;
    SurfaceTextRenderer texts_;
    GlProgram lit_;
    GlProgram sky_;
    GlProgram rain_;
    GLuint emptyVao_ = 0;
};

}  // namespace vk
