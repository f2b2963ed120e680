#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/client/gl_program.h"
#include "app/logic/render_list.h"
#include "app/logic/sdf_font.h"

namespace vk {

// Draws the words on the world's surfaces (signs, canopies, screens) from one signed-distance
// atlas of the bold DejaVu face, every text of the frame in one draw call.
class SurfaceTextRenderer {
  public:
    explicit SurfaceTextRenderer(const std::string& fontPath);
    ~SurfaceTextRenderer();
    SurfaceTextRenderer(const SurfaceTextRenderer&) = delete;
    SurfaceTextRenderer& operator=(const SurfaceTextRenderer&) = delete;

    // Draws into the bound framebuffer with depth testing; returns draw calls (0 or 1).
    int Draw(const std::vector<SurfaceText>& texts, const glm::mat4& viewProjection,
             const glm::vec3& cameraPosition, const glm::vec3& fogColour, float fogDensity);
    const std::string& note() const { return note_; }

  private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 colour;
    };
    // The quads of one object's text, kept while its words and box stay the same.
    struct Cached {
        std::string key;
        std::vector<GlyphQuad> quads;
        std::int64_t seen = 0;
    };

    SdfFont font_;
    GlProgram program_;
    GLuint texture_ = 0;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    std::unordered_map<std::uint64_t, Cached> cache_;
    std::int64_t frame_ = 0;
    std::string note_;
};

}  // namespace vk
