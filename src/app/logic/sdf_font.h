#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace vk {

// One glyph quad of laid-out text: a rectangle in the text box's plane (metres, x right, y up,
// the box centred on 0) and its place in the atlas (u0 v0 top left, u1 v1 bottom right).
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uv0{0.0f};
    glm::vec2 uv1{0.0f};
};

// A font baked once into a signed-distance atlas (one byte a texel, 128 on the outline, more
// inside), so words in the world stay sharp from any distance. Holds printable ASCII and
// Latin-1; any other character is drawn as '?'.
class SdfFont {
  public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakePixels = 48.0f;  // glyph height baked
    static constexpr int kPadding = 6;           // texels of distance kept round each glyph
    static constexpr std::uint8_t kEdge = 128;

    // Reads and bakes the TrueType file; false with `error` for a file that is missing or not
    // a font.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool loaded() const { return !glyphs_.empty(); }

    // The atlas, kAtlasSize x kAtlasSize, rows top to bottom.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }

    // Lays `lines` out centred in a `width` x `height` box, as large as fits; appends the quads.
    // Returns the height of one line in metres (0 when nothing fits or nothing is drawn).
    float Layout(const std::vector<std::string>& lines, float width, float height,
                 std::vector<GlyphQuad>& out) const;

    // Width of one line in font pixels at the baked size.
    float LineWidth(std::string_view line) const;
    float lineHeight() const { return lineHeight_; }
    bool Has(std::uint32_t codepoint) const { return glyphs_.count(codepoint) != 0; }

  private:
    struct Glyph {
        float advance = 0.0f;
        glm::vec2 offset{0.0f};  // top-left of the bitmap from the pen, pixels, y down
        glm::vec2 size{0.0f};    // pixels
        glm::vec2 uv0{0.0f};
        glm::vec2 uv1{0.0f};
    };
    const Glyph& GlyphFor(std::uint32_t codepoint) const;

    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> atlas_;
    float ascent_ = 0.0f;
    float lineHeight_ = 0.0f;
};

// The code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace vk
