/*
 * Bakes a TrueType file into one distance-field atlas and lays out text as quads that point into
 * it. Load must succeed first: it fills the glyph table, the atlas and the line metrics, which the
 * layout methods then only read. Text goes through DecodeUtf8 to code points, each point is looked
 * up with '?' as the fallback, and Layout scales the measured lines from font pixels to metres.
 */
#include "app/logic/sdf_font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace vk {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;
constexpr std::uint32_t kFallback = '?';

}  // namespace

// Does not fail on bad input: it marks the spot and reads on. The lead byte tells how many
// continuation bytes follow, and each of those adds six bits. C3 A9 starts with cp 3 and ends as
// (3 << 6) | 0x29, which is 0xE9.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1Fu;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0Fu;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07u;
            extra = 3;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The sequence would run past the end of the text, so one U+FFFD stands for all that is
        // left.
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(kReplacement);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Skips only the lead byte, so the byte that broke the sequence is read again on its own:
        // C3 41 42 gives U+FFFD, 'A', 'B'.
        if (!ok) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return out;
}

bool SdfFont::Load(const std::filesystem::path& file, std::string& error) {
    // Cleared first, so loaded() is false after a failed load, even if an earlier one had worked.
    glyphs_.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    // stb_truetype keeps a pointer into these bytes, so they must outlive every use of info below.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The size test comes first because the next calls read the file header.
    if (bytes.size() < 12 || stbtt_GetNumberOfFonts(bytes.data()) < 1 ||
        !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        error = file.string() + " is not a TrueType font";
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    // Descent is normally negative, below the baseline, so subtracting it adds to the height.
    lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

    atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    std::vector<std::uint32_t> wanted;
    for (std::uint32_t c = 32; c < 127; ++c) wanted.push_back(c);
    for (std::uint32_t c = 160; c < 256; ++c) wanted.push_back(c);
    wanted.push_back(kReplacement);
    // A shelf packer: glyphs left to right, a new row when one is full.
    int penX = 1, penY = 1, rowHeight = 0;
    // Distance steps per texel: 128 / 6 is about 21.3, so the value falls from 128 on the outline
    // to 0 six texels outside it.
    const float distScale = static_cast<float>(kEdge) / static_cast<float>(kPadding);
    for (std::uint32_t c : wanted) {
        // Glyphs the font lacks are left out and fall back to '?' later. The space is kept
        // regardless, for its advance.
        if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) == 0 && c != ' ') continue;
        Glyph g;
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &adv, &lsb);
        g.advance = static_cast<float>(adv) * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(c), kPadding,
                                                   kEdge, distScale, &w, &h, &xoff, &yoff);
        // A glyph without a bitmap, such as the space, is stored with size zero, which Layout
        // skips while still moving the pen.
        if (sdf && w > 0 && h > 0) {
            if (penX + w + 1 > kAtlasSize) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            // The atlas is full, so baking stops here and the remaining characters fall back to
            // '?'. The bitmap is freed first because break jumps over the free below.
            if (penY + h + 1 > kAtlasSize) {
                stbtt_FreeSDF(sdf, nullptr);
                break;
            }
            for (int y = 0; y < h; ++y)
                std::copy_n(
                    sdf + static_cast<std::ptrdiff_t>(y) * w, w,
                    atlas_.begin() + static_cast<std::ptrdiff_t>(penY + y) * kAtlasSize + penX);
            g.offset = glm::vec2(static_cast<float>(xoff), static_cast<float>(yoff));
            g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
            const float inv = 1.0f / static_cast<float>(kAtlasSize);
            g.uv0 = glm::vec2(static_cast<float>(penX), static_cast<float>(penY)) * inv;
            g.uv1 = glm::vec2(static_cast<float>(penX + w), static_cast<float>(penY + h)) * inv;
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        glyphs_[c] = g;
    }
    // GlyphFor uses the '?' entry without checking that it exists, so a font without one must not
    // count as loaded.
    if (glyphs_.count(kFallback) == 0) {
        glyphs_.clear();
        error = file.string() + " has no glyph for '?'";
        return false;
    }
    return true;
}

// Call only once loaded() is true; on an empty table even the fallback lookup finds nothing.
const SdfFont::Glyph& SdfFont::GlyphFor(std::uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) it = glyphs_.find(kFallback);
    return it->second;
}

float SdfFont::LineWidth(std::string_view line) const {
    if (!loaded()) return 0.0f;
    float w = 0.0f;
    for (std::uint32_t c : DecodeUtf8(line)) w += GlyphFor(c).advance;
    return w;
}

float SdfFont::Layout(const std::vector<std::string>& lines, float width, float height,
                      std::vector<GlyphQuad>& out) const {
    if (!loaded() || lines.empty() || !(width > 0.0f) || !(height > 0.0f)) return 0.0f;
    float widest = 0.0f;
    for (const std::string& line : lines) widest = std::max(widest, LineWidth(line));
    if (widest <= 0.0f) return 0.0f;
    const float total = lineHeight_ * static_cast<float>(lines.size());
    // Metres per font pixel: as large as fits both ways.
    const float k = std::min(width / widest, height / total);
    if (!(k > 0.0f)) return 0.0f;
    float top = total * k * 0.5f;
    for (const std::string& line : lines) {
        float pen = -LineWidth(line) * k * 0.5f;
        const float baseline = top - ascent_ * k;
        for (std::uint32_t c : DecodeUtf8(line)) {
            const Glyph& g = GlyphFor(c);
            if (g.size.x > 0.0f) {
                GlyphQuad q;
                // Glyph offsets run downwards from the baseline while the box runs upwards, so y
                // is subtracted and the bitmap's bottom edge becomes min.
                q.min = glm::vec2(pen + g.offset.x * k, baseline - (g.offset.y + g.size.y) * k);
                q.max = glm::vec2(pen + (g.offset.x + g.size.x) * k, baseline - g.offset.y * k);
                q.uv0 = g.uv0;
                q.uv1 = g.uv1;
                out.push_back(q);
            }
            pen += g.advance * k;
        }
        top -= lineHeight_ * k;
    }
    return lineHeight_ * k;
}

}  // namespace vk
