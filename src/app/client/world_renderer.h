#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/client/gl_program.h"
#include "app/client/mesh_library.h"
#include "app/client/surface_text_renderer.h"
#include "app/logic/render_list.h"
#include "app/logic/render_quality.h"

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

// Draws the 3D view: the sky (tint, rotation, sun, clouds, stars), every look instanced per
// shape with its material's pattern, outlines, words on surfaces and rain, lit by the sun (with a
// shadow map) and three-colour ambient, with fog, all from the scene's RenderSettings. What lies
// outside the view (or the sun's, for shadows) is not drawn.
class WorldRenderer {
  public:
    WorldRenderer(const std::string& fontPath, const QualitySettings& quality);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Draws into the current framebuffer of `width` x `height` pixels; returns draw calls.
    int Draw(Scene& scene, const RenderList& list, const ViewMatrices& view, int width, int height,
             double time);
    // Instances left out by culling in the last Draw.
    std::size_t culled() const { return culled_; }

  private:
    using Batches = std::array<std::vector<DrawInstance>, kMeshKinds>;
    void DrawSky(const RenderSettings& s, const ViewMatrices& view, double time);
    void SetLighting(const GlProgram& p, const RenderSettings& s, const ViewMatrices& view);
    int DrawRain(Scene& scene, const RenderSettings& s, const ViewMatrices& view, double time);
    int DrawShadows(const RenderList& list, const ViewMatrices& view, const Vec3& sunDirection);
    void Cull(const glm::mat4& viewProjection, const Batches& in, Batches& out);

    QualitySettings quality_;
    MeshLibrary meshes_;
    SurfaceTextRenderer texts_;
    GlProgram lit_;
    GlProgram sky_;
    GlProgram rain_;
    GlProgram depth_;
    GLuint emptyVao_ = 0;
    GLuint materials_ = 0;
    GLuint clouds_ = 0;
    GLuint shadowMap_ = 0;
    GLuint shadowFbo_ = 0;
    glm::mat4 lightViewProj_{1.0f};
    bool shadowsDrawn_ = false;
    Batches visible_;
    Batches casters_;
    std::size_t culled_ = 0;
};

}  // namespace vk
