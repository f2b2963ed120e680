/*
 * Draws lines of text lying on surfaces in the world, using a distance-field font atlas. The
 * constructor loads the font and uploads its atlas once. Draw lays out each text only when its
 * content or size changes, keeps the glyph quads per object, turns them into world-space triangles
 * every frame, and sends them all in one draw call. It should run after the opaque surfaces, since
 * it tests depth without writing it.
 */
#include "app/client/surface_text_renderer.h"

#include <glm/gtc/type_ptr.hpp>

namespace vk {
namespace {

// Positions arrive already in world space, so only the view-projection is applied; vWorld passes
// them on for the fog distance.
const char* kTextVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColour;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColour = aColour;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The outline sits at 0.5 of the distance field; the smoothing width follows the screen-space
// rate of change, so letters are sharp when near and do not shimmer when far.
const char* kTextFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in vec3 vWorld;
uniform sampler2D uAtlas;
uniform vec3 uCamPos;
uniform vec3 uFogColour;
uniform float uFogDensity;
out vec4 frag;
void main() {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-3);
    float a = smoothstep(0.5 - w, 0.5 + w, d);
    if (a <= 0.01) discard;
    float dist = length(vWorld - uCamPos);
    float f = exp(-pow(uFogDensity * dist, 2.0));
    frag = vec4(mix(uFogColour, vColour.rgb, f), vColour.a * a);
}
)";

// Identifies a layout by everything Layout receives. The line breaks keep the lines {"ab", "c"}
// distinct from {"a", "bc"}. Colour and world matrix are left out because they are applied anew
// each frame, so a moving or fading text keeps its layout.
std::string KeyOf(const SurfaceText& t) {
    std::string key = std::to_string(t.size.x) + "x" + std::to_string(t.size.y);
    for (const std::string& line : t.lines) {
        key += '\n';
        key += line;
    }
    return key;
}

}  // namespace

SurfaceTextRenderer::SurfaceTextRenderer(const std::string& fontPath)
    : program_("surface text", kTextVs, kTextFs) {
    std::string error;
    // A missing font is not fatal: the reason goes into `note_`, the GL objects are still created
    // with a 1x1 blank texture, and Draw returns 0.
    if (fontPath.empty()) {
        note_ = "no font for the words in the world";
    } else if (!font_.Load(fontPath, error)) {
        note_ = error;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows of one-byte texels are packed without padding. The default alignment of 4 would expect
    // padded rows for widths that are not a multiple of 4, such as the 1x1 blank; it is restored
    // after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<std::uint8_t> blank(1, 0);
    const bool have = font_.loaded();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, have ? SdfFont::kAtlasSize : 1,
                 have ? SdfFont::kAtlasSize : 1, 0, GL_RED, GL_UNSIGNED_BYTE,
                 have ? font_.atlas().data() : blank.data());
    // The minifying filter below reads mipmaps, and without them the texture would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, colour)));
    glBindVertexArray(0);
}

SurfaceTextRenderer::~SurfaceTextRenderer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &texture_);
}

int SurfaceTextRenderer::Draw(const std::vector<SurfaceText>& texts,
                              const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                              const glm::vec3& fogColour, float fogDensity) {
    // Counts every call, even those that return early, so the number stamps which cache entries
    // the current call has used.
    ++frame_;
    if (!font_.loaded() || texts.empty()) return 0;
    vertices_.clear();
    for (const SurfaceText& t : texts) {
        // Creates an empty entry for a new object. KeyOf never returns an empty string, so the
        // comparison below fails and the first layout is made.
        Cached& c = cache_[t.objectId];
        c.seen = frame_;
        std::string key = KeyOf(t);
        if (c.key != key) {
            c.key = std::move(key);
            c.quads.clear();
            font_.Layout(t.lines, t.size.x, t.size.y, c.quads);
        }
        for (const GlyphQuad& q : c.quads) {
            // Glyph quads lie in the text's own plane at z = 0; the world matrix places them.
            const auto at = [&](float x, float y) {
                return glm::vec3(t.world * glm::vec4(x, y, 0.0f, 1.0f));
            };
            // The lower edge (min.y) takes uv1.y and the upper edge uv0.y, because the atlas's v
            // runs against the quad's y. Swapping them would turn the letters upside down. The two
            // triangles share the a-cc diagonal, so each glyph costs six vertices.
            const Vertex a{at(q.min.x, q.min.y), {q.uv0.x, q.uv1.y}, t.colour};
            const Vertex b{at(q.max.x, q.min.y), {q.uv1.x, q.uv1.y}, t.colour};
            const Vertex cc{at(q.max.x, q.max.y), {q.uv1.x, q.uv0.y}, t.colour};
            const Vertex d{at(q.min.x, q.max.y), {q.uv0.x, q.uv0.y}, t.colour};
            vertices_.insert(vertices_.end(), {a, b, cc, a, cc, d});
        }
    }
    // Drops texts that were not passed in this call, which keeps the cache from growing as objects
    // come and go. It has to follow the loop that stamps the entries.
    std::erase_if(cache_, [&](const auto& entry) { return entry.second.seen != frame_; });
    if (vertices_.empty()) return 0;

    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(program_.Uniform("uCamPos"), cameraPosition.x, cameraPosition.y, cameraPosition.z);
    glUniform3f(program_.Uniform("uFogColour"), fogColour.x, fogColour.y, fogColour.z);
    glUniform1f(program_.Uniform("uFogDensity"), fogDensity);
    glUniform1i(program_.Uniform("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    // Doubling the need spares a reallocation each time a few letters are added; the buffer name
    // and the attribute setup stay valid.
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    // Painted on the surface: drawn after it, pulled a little toward the eye, both sides seen.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -4.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Soft glyph edges must not write depth, or their quads would hide what is drawn behind them
    // later. Depth writes, offset and culling are then set to fixed values, not to whatever the
    // caller had.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return 1;
}

}  // namespace vk
