/*
 * Turns the scene's UI widgets into ImGui vertices, copying a widget's last geometry when the
 * state it was built from is unchanged. HudRenderer::Draw gathers that state into a byte key; then
 * either Replay appends the stored vertices, or the shape, slider and text helpers build new ones
 * for Record to store. Widgets are built unturned and their map is applied to the finished
 * vertices. Text goes through TextLayoutCache, which keeps wrapped and shrunk blocks between
 * frames. HudFonts::Load must have run before any text is drawn, since Pick returns null until
 * then.
 */
#include "app/client/hud_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <type_traits>
#include <vector>

#include <imgui.h>

#include "app/client/hud_fonts.h"
#include "app/logic/math_constants.h"
#include "app/logic/virtual_stick.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_enums.h"

namespace vk {
namespace {

ImU32 Colour(const Vec3& c, float alpha) {
    // NaN and infinity become 0, as clamp alone would let NaN through to the byte conversion.
    auto ch = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    return ImGui::GetColorU32(ImVec4(ch(c.x), ch(c.y), ch(c.z), ch(alpha)));
}

enum class SpriteShape { Rounded, Round, Bar, Cash, Diamond, Hand, Plain };

// The name alone picks a drawn shape. Draw asks again to decide whether an image can serve as a
// dark backdrop for text.
SpriteShape ShapeOf(const std::string& sprite) {
    if (sprite == "button_round" || sprite == "joystick_base" || sprite == "joystick_knob" ||
        sprite == "dot")
        return SpriteShape::Round;
    if (sprite == "bar") return SpriteShape::Bar;
    if (sprite == "icon_cash") return SpriteShape::Cash;
    if (sprite == "icon_diamond") return SpriteShape::Diamond;
    if (sprite == "hint_hand") return SpriteShape::Hand;
    if (sprite.empty()) return SpriteShape::Plain;
    return SpriteShape::Rounded;  // panel, window, button, hint and anything new
}

// A rounded rectangle from the atlas's disc: nine quads, the corners quarter discs, the edges
// the disc's edge stretched. Without a disc ImGui's path does it.
void FillRounded(ImDrawList& d, const HudFonts& fonts, const ImVec2& a, const ImVec2& b, ImU32 col,
                 float radius) {
    // Half the shorter side is the most a corner can take before the grid's inner lines cross: a
    // 100 by 12 bar asked for radius 10 gets 6.
    radius = std::min({radius, (b.x - a.x) * 0.5f, (b.y - a.y) * 0.5f});
    const HudFonts::Disc& disc = fonts.DiscFor(radius);
    // Written as a negation so that a NaN radius takes ImGui's path too, as corners under half a
    // pixel do.
    if (!(radius >= 0.5f) || disc.radius <= 0.0f) {
        d.AddRectFilled(a, b, col, radius);
        return;
    }
    // Both inner columns share the disc's middle u and both inner rows its middle v. The centre
    // cell therefore samples one solid point, and the edge cells stretch a single line of the
    // disc's rim.
    const float um = (disc.uv0.x + disc.uv1.x) * 0.5f;
    const float vm = (disc.uv0.y + disc.uv1.y) * 0.5f;
    const float xs[4] = {a.x, a.x + radius, b.x - radius, b.x};
    const float ys[4] = {a.y, a.y + radius, b.y - radius, b.y};
    const float us[4] = {disc.uv0.x, um, um, disc.uv1.x};
    const float vs[4] = {disc.uv0.y, vm, vm, disc.uv1.y};
    // The counts must match what is written below: nine cells of six indices over a 4 by 4 grid of
    // vertices. The base is read after the reserve, which may start a new vertex offset, and
    // before the writes, which advance the counter.
    d.PrimReserve(9 * 6, 16);
    const auto base = static_cast<ImDrawIdx>(d._VtxCurrentIdx);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) d.PrimWriteVtx(ImVec2(xs[x], ys[y]), ImVec2(us[x], vs[y]), col);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // With four vertices to a row, a cell's corners are i, i+1, i+5 and i+4. The middle
            // cell starts at base+5 and gives the triangles 5, 6, 10 and 5, 10, 9.
            const auto i = static_cast<ImDrawIdx>(base + y * 4 + x);
            d.PrimWriteIdx(i);
            d.PrimWriteIdx(static_cast<ImDrawIdx>(i + 1));
            d.PrimWriteIdx(static_cast<ImDrawIdx>(i + 5));
            d.PrimWriteIdx(i);
            d.PrimWriteIdx(static_cast<ImDrawIdx>(i + 5));
            d.PrimWriteIdx(static_cast<ImDrawIdx>(i + 4));
        }
    }
}

// A round shape as one quad of the atlas's disc.
void FillDisc(ImDrawList& d, const HudFonts& fonts, const ImVec2& centre, float radius, ImU32 col,
              int segments = 0) {
    // `segments` matters only on the fallback path; the quad takes its roundness from the texture.
    const HudFonts::Disc& disc = fonts.DiscFor(radius);
    if (!(radius >= 0.5f) || disc.radius <= 0.0f) {
        d.AddCircleFilled(centre, radius, col, segments);
        return;
    }
    // The quad samples whatever texture the list has current, so it comes out round only while
    // that is the font atlas.
    d.PrimReserve(6, 4);
    d.PrimRectUV(ImVec2(centre.x - radius, centre.y - radius),
                 ImVec2(centre.x + radius, centre.y + radius), disc.uv0, disc.uv1, col);
}

// Icon proportions follow the rectangle, while the corner radii of 14, 10 and 4 are canvas units
// multiplied by `scale`.
void FillShape(ImDrawList& d, const HudFonts& fonts, SpriteShape shape, const ImVec2& a,
               const ImVec2& b, ImU32 col, float scale) {
    const float w = b.x - a.x;
    const float h = b.y - a.y;
    switch (shape) {
        case SpriteShape::Round:
            // Within a pixel of square it is a true disc. Otherwise half the shorter side becomes
            // the corner radius, which makes a pill: 120 by 40 gets radius 20.
            if (std::abs(w - h) < 1.0f)
                FillDisc(d, fonts, ImVec2(a.x + w * 0.5f, a.y + h * 0.5f), w * 0.5f, col);
            else
                FillRounded(d, fonts, a, b, col, std::min(w, h) * 0.5f);
            break;
        case SpriteShape::Bar:
            FillRounded(d, fonts, a, b, col, std::min(h * 0.5f, 10.0f * scale));
            break;
        case SpriteShape::Rounded:
            FillRounded(d, fonts, a, b, col, std::min({14.0f * scale, w * 0.5f, h * 0.5f}));
            break;
        case SpriteShape::Plain:
            d.AddRectFilled(a, b, col);
            break;
        case SpriteShape::Cash: {
            FillRounded(d, fonts, ImVec2(a.x, a.y + h * 0.2f), ImVec2(b.x, b.y - h * 0.2f), col,
                        4.0f * scale);
            d.AddCircle(ImVec2(a.x + w * 0.5f, a.y + h * 0.5f), h * 0.18f,
                        IM_COL32(255, 255, 255, 200), 20, std::max(1.5f, 3.0f * scale));
            break;
        }
        case SpriteShape::Diamond: {
            const ImVec2 c(a.x + w * 0.5f, a.y + h * 0.5f);
            // The corners run clockwise on screen, the winding ImGui's anti-aliased fills expect.
            // The side corners sit a tenth of the height above the middle.
            d.AddQuadFilled(ImVec2(c.x, a.y + h * 0.1f), ImVec2(b.x - w * 0.1f, c.y - h * 0.1f),
                            ImVec2(c.x, b.y - h * 0.05f), ImVec2(a.x + w * 0.1f, c.y - h * 0.1f),
                            col);
            break;
        }
        case SpriteShape::Hand: {
            // A pointing finger: a round palm and a finger towards the top-left.
            FillDisc(d, fonts, ImVec2(a.x + w * 0.6f, a.y + h * 0.65f), std::min(w, h) * 0.3f, col,
                     24);
            FillRounded(d, fonts, ImVec2(a.x + w * 0.3f, a.y + h * 0.05f),
                        ImVec2(a.x + w * 0.5f, a.y + h * 0.6f), col, w * 0.1f);
            break;
        }
    }
}

// Horizontal and vertical fills draw the whole shape behind a clip rectangle, so its corners keep
// their form instead of being squeezed as the fill shrinks.
void DrawImage(ImDrawList& d, const HudFonts& fonts, const Image& image, const ScreenRect& r,
               float scale, float fade, float darken) {
    Vec3 c = image.color * (1.0f - darken);
    const ImU32 col = Colour(c, image.alpha * fade);
    const SpriteShape shape = ShapeOf(image.sprite);
    const float fill = std::clamp(image.fillAmount(), 0.0f, 1.0f);
    ImVec2 a(r.x, r.y);
    ImVec2 b(r.x + r.width, r.y + r.height);
    switch (image.fillMethod) {
        case FillMethod::None:
            FillShape(d, fonts, shape, a, b, col, scale);
            return;
        case FillMethod::Horizontal:
            if (fill <= 0.0f) return;
            // A bar 200 wide at 0.25 shows its left 50 pixels, cut off straight. The `true`
            // intersects with the clip already in force, so a fill cannot draw outside it.
            d.PushClipRect(a, ImVec2(r.x + r.width * fill, b.y), true);
            FillShape(d, fonts, shape, a, b, col, scale);
            d.PopClipRect();
            return;
        case FillMethod::Vertical:
            if (fill <= 0.0f) return;
            // Screen y grows downwards, so the visible part rises from the bottom edge: at 0.25
            // only the lowest quarter shows.
            d.PushClipRect(ImVec2(a.x, b.y - r.height * fill), b, true);
            FillShape(d, fonts, shape, a, b, col, scale);
            d.PopClipRect();
            return;
        case FillMethod::Radial360: {
            if (fill <= 0.0f) return;
            const ImVec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
            const float radius = std::min(r.width, r.height) * 0.5f;
            // Clockwise from the top, as a radial timer runs.
            d.PathLineTo(centre);
            // ImGui's convex fill fans out from the first point, here the centre, so slices past
            // half a turn still fill their sector. Angle -pi/2 is straight up: a fill of 0.25 ends
            // at angle 0, three o'clock, with 12 segments. Small slices keep at least 8.
            d.PathArcTo(centre, radius, -kPi * 0.5f, -kPi * 0.5f + 2.0f * kPi * fill,
                        std::max(8, static_cast<int>(48 * fill)));
            d.PathFillConvex(col);
            return;
        }
    }
}

void DrawSlider(ImDrawList& d, const HudFonts& fonts, const Slider& slider, const ScreenRect& r,
                float scale, float fade) {
    const float t = std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
    // The bar is at most 18 canvas units thick and centred in a taller rectangle, which leaves
    // room for the handle.
    const float h = std::min(r.height, 18.0f * scale);
    const float y = r.y + (r.height - h) * 0.5f;
    FillRounded(d, fonts, ImVec2(r.x, y), ImVec2(r.x + r.width, y + h),
                IM_COL32(20, 24, 32, static_cast<int>(200 * fade)), h * 0.5f);
    // Near the low end FillRounded cuts the radius to half the filled width, so a short fill
    // narrows instead of folding over itself.
    FillRounded(d, fonts, ImVec2(r.x, y), ImVec2(r.x + r.width * t, y + h),
                IM_COL32(90, 190, 110, static_cast<int>(235 * fade)), h * 0.5f);
    // The handle's centre runs from edge to edge, so at both ends it overhangs the rectangle by
    // its radius, 0.8 of the bar's thickness.
    if (slider.interactable)
        FillDisc(d, fonts, ImVec2(r.x + r.width * t, y + h * 0.5f), h * 0.8f,
                 IM_COL32(240, 240, 240, static_cast<int>(255 * fade)), 20);
}

// Points into the caller's string and must not outlive it; LayOut turns these into offsets before
// anything is kept.
struct Line {
    const char* begin;
    const char* end;
};

// Splits at newlines first and then word-wraps each piece. The loop includes `end`, so a text
// ending in a newline yields a last empty line that still takes up height: "a\n" gives two lines.
std::vector<Line> WrapLines(const ImFont& font, float pixels, const std::string& text,
                            float width) {
    std::vector<Line> lines;
    // ImGui's wrapping works relative to the baked size: 27 pixels from a 34 pixel face is a scale
    // of about 0.79.
    const float scale = pixels / font.FontSize;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p <= end) {
        const char* nl = std::find(p, end, '\n');
        const char* s = p;
        if (s == nl) lines.push_back({s, s});
        while (s < nl) {
            // A width of a pixel or less turns wrapping off and leaves only the newlines.
            const char* cut = width > 1.0f ? font.CalcWordWrapPositionA(scale, s, nl, width) : nl;
            if (cut == s) cut = s + 1;  // a word wider than the box still moves on
            // Blanks around a wrap belong to neither line; otherwise they would count in the width
            // and shift centred and right-aligned text.
            const char* e = cut;
            while (e > s && e[-1] == ' ') --e;
            lines.push_back({s, e});
            s = cut;
            while (s < nl && *s == ' ') ++s;
        }
        if (nl == end) break;
        p = nl + 1;
    }
    return lines;
}

TextLayoutCache::Layout LayOut(const ImFont& font, const std::string& text, float pixels,
                               float width, float height) {
    std::vector<Line> lines;
    float size = pixels;
    for (int attempt = 0; attempt < 5; ++attempt) {
        lines = WrapLines(font, size, text, width);
        // 1.15 is the line spacing DrawTextBlock uses. The two must stay equal, or text judged to
        // fit would spill out of its box.
        if (static_cast<float>(lines.size()) * size * 1.15f <= height + 1.0f ||
            size <= pixels * 0.6f)
            break;
        size *= 0.9f;
    }
    TextLayoutCache::Layout out;
    out.size = size;
    const char* base = text.c_str();
    ImFont& f = const_cast<ImFont&>(font);
    for (const Line& l : lines) {
        // Offsets stay valid when the cached layout is used with another string of the same
        // content. The stored width spares measuring at draw time.
        out.lines.push_back({static_cast<std::size_t>(l.begin - base),
                             static_cast<std::size_t>(l.end - base),
                             f.CalcTextSizeA(size, 1e9f, 0.0f, l.begin, l.end).x});
    }
    return out;
}

void Append(std::string& key, const void* data, std::size_t n) {
    key.append(static_cast<const char*>(data), n);
}

}  // namespace

// The reference stays good while other entries are added, since unordered_map does not move its
// elements, but EndFrame may erase it.
const TextLayoutCache::Layout& TextLayoutCache::Get(const ImFont& font, const std::string& text,
                                                    float pixels, float width, float height) {
    // Sizes to a tenth of a pixel: a box that moves keeps its layout, one that grows gets anew.
    const auto tenth = [](float v) { return static_cast<std::int32_t>(std::lround(v * 10.0f)); };
    // 24.0 and 24.04 both become 240 and share an entry, laid out with the exact sizes of
    // whichever call came first.
    const std::int32_t dims[3] = {tenth(pixels), tenth(width), tenth(height)};
    const ImFont* fontId = &font;
    std::string key;
    key.reserve(text.size() + sizeof dims + sizeof fontId);
    // The parts of fixed length come first and the text last, so different requests cannot run
    // together into the same key.
    Append(key, &fontId, sizeof fontId);
    Append(key, dims, sizeof dims);
    key += text;
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        ++misses_;
        it = entries_.emplace(std::move(key), LayOut(font, text, pixels, width, height)).first;
    }
    it->second.usedAt = frame_;
    return it->second;
}

void TextLayoutCache::EndFrame() {
    ++frame_;
    constexpr std::int64_t kKeepFrames = 300;
    // The sweep runs on every 60th frame only, so an entry goes between 301 and 360 frames after
    // its last use.
    if (frame_ % 60 != 0) return;
    std::erase_if(entries_, [&](const auto& e) { return frame_ - e.second.usedAt > kKeepFrames; });
}

void DrawTextBlock(ImDrawList& draw, const HudFonts& fonts, const std::string& text, float pixels,
                   bool bold, const ScreenRect& rect, TextAlign align, unsigned colour, bool shadow,
                   TextLayoutCache* cache) {
    // The negated comparison turns away a NaN size as well.
    if (text.empty() || !(pixels > 1.0f)) return;
    const unsigned alpha = (colour >> IM_COL32_A_SHIFT) & 0xff;
    if (alpha == 0) return;
    // The face follows the size asked for, not the shrunk one. A shrunk layout is drawn with the
    // same font it was measured in, so its widths hold.
    ImFont* font = fonts.Pick(pixels, bold);
    // `once` keeps an uncached layout alive for the whole call, so `layout` can be a reference
    // either way and a cached one is not copied.
    TextLayoutCache::Layout once;
    const TextLayoutCache::Layout& layout =
        cache ? cache->Get(*font, text, pixels, rect.width, rect.height)
              : (once = LayOut(*font, text, pixels, rect.width, rect.height));
    const float size = layout.size;
    const float lineHeight = size * 1.15f;
    // Centres the stack of lines, then lowers it by 7% of the size. Two lines at 20 in a box 60
    // high take 46, so they start 7 + 1.4 = 8.4 below its top. Lines too tall for the box stick
    // out evenly above and below.
    float y = rect.y + (rect.height - lineHeight * static_cast<float>(layout.lines.size())) * 0.5f +
              size * 0.07f;
    // The shadow fades with its text: alpha 255 gives 150, alpha 128 gives 75.
    const ImU32 shade = IM_COL32(0, 0, 0, alpha * 150 / 255);
    const float off = std::max(1.0f, size * 0.05f);
    const char* base = text.c_str();
    for (const TextLayoutCache::Line& line : layout.lines) {
        float x = rect.x;
        if (align == TextAlign::Center) x = rect.x + (rect.width - line.width) * 0.5f;
        if (align == TextAlign::Right) x = rect.x + rect.width - line.width;
        // Blank lines draw nothing but still move y on.
        if (line.end > line.begin) {
            if (shadow)
                draw.AddText(font, size, ImVec2(x + off, y + off), shade, base + line.begin,
                             base + line.end);
            draw.AddText(font, size, ImVec2(x, y), colour, base + line.begin, base + line.end);
        }
        y += lineHeight;
    }
}

namespace {

// Whether a turned and scaled rectangle still covers a pixel of the screen.
bool Visible(const ScreenRect& r, const WidgetAffine& map, float width, float height) {
    // A turned rectangle can have its extremes at any corner, so all four are mapped. The test
    // uses their bounding box and may let through a turned widget just off a screen corner, which
    // only costs its drawing.
    float xs[4] = {r.x, r.x + r.width, r.x, r.x + r.width};
    float ys[4] = {r.y, r.y, r.y + r.height, r.y + r.height};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        map.Apply(xs[i], ys[i]);
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    // Both extents must be under half a pixel, so a long line of no thickness is not dropped here.
    if (!(maxX - minX >= 0.5f) && !(maxY - minY >= 0.5f)) return false;  // scaled to nothing
    return maxX > 0.0f && minX < width && maxY > 0.0f && minY < height;
}

// Moves what was drawn since `from` through the widget's map.
void MoveDrawn(ImDrawList& d, int from, const WidgetAffine& map) {
    // Takes everything up to the buffer's end, so it has to run after the widget's last part and
    // before the next widget begins.
    for (int i = from; i < d.VtxBuffer.Size; ++i)
        map.Apply(d.VtxBuffer[i].pos.x, d.VtxBuffer[i].pos.y);
}

}  // namespace

namespace {

// Keys are compared byte for byte, so a harmless difference such as 0.0 against -0.0 only costs a
// rebuild. The assertion keeps out types like std::string, whose own bytes are not their
// characters.
template <class T>
void Put(std::string& made, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    made.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The length in front keeps neighbouring fields apart: without it, text running into the next
// field's bytes could match a different split.
void PutText(std::string& made, const std::string& text) {
    Put(made, text.size());
    made += text;
}

// The weights add up to 1, so a grey's luminance is its own value: for DarkBackdrop, grey 0.3 is
// dark and 0.4 is not.
float Luminance(const Vec3& c) {
    return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
}

// A filled shape dark and opaque enough that white or coloured text reads on it unshadowed.
bool DarkBackdrop(const Vec3& colour, float alpha) {
    return alpha >= 0.6f && Luminance(colour) < 0.35f;
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    // A text may stick out by a pixel on any side and still count as lying on the backdrop.
    constexpr float kSlack = 1.0f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

}  // namespace

bool HudRenderer::Replay(ImDrawList& draw, const Drawn& drawn) const {
    // The copy goes into the open command, which must be the one the widget was built into.
    const ImDrawCmd& open = draw.CmdBuffer.back();
    // Returning false leaves the list untouched, and Draw then builds the widget the usual way.
    if (open.UserCallback || open.TextureId != draw._CmdHeader.TextureId ||
        open.VtxOffset != draw._CmdHeader.VtxOffset ||
        std::memcmp(&open.ClipRect, &draw._CmdHeader.ClipRect, sizeof open.ClipRect) != 0)
        return false;
    const int vertices = static_cast<int>(drawn.vertices.size());
    const int indices = static_cast<int>(drawn.indices.size());
    // An empty record is still a hit: an image with a horizontal fill of 0, for one, builds no
    // vertices.
    if (vertices == 0) return true;
    draw.PrimReserve(indices, vertices);  // may open a command at a new vertex offset
    // Stored indices count from the widget's own first vertex and are shifted to where it lands
    // this time: with the counter at 200, stored 0, 1, 5 become 200, 201, 205.
    const auto base = static_cast<ImDrawIdx>(draw._VtxCurrentIdx);
    std::copy(drawn.vertices.begin(), drawn.vertices.end(), draw._VtxWritePtr);
    for (ImDrawIdx i : drawn.indices) *draw._IdxWritePtr++ = static_cast<ImDrawIdx>(base + i);
    // Does by hand what ImGui's Prim writers do. The write pointers and the counter must advance
    // by exactly what was reserved, or the next primitive would overwrite these vertices or index
    // the wrong ones.
    draw._VtxWritePtr += vertices;
    draw._VtxCurrentIdx += static_cast<unsigned>(vertices);
    return true;
}

void HudRenderer::Record(const ImDrawList& draw, int fromVertex, int fromIndex,
                         Drawn& drawn) const {
    drawn.vertices.assign(draw.VtxBuffer.Data + fromVertex,
                          draw.VtxBuffer.Data + draw.VtxBuffer.Size);
    // ImGui's indices count from the command's vertex offset, not from the buffer's start. With
    // the offset at 60000 and the widget at 60100, `first` is 100 and index 103 is stored as 3.
    // This holds only for a widget that stayed within one command.
    const auto first = static_cast<unsigned>(fromVertex) - draw._CmdHeader.VtxOffset;
    drawn.indices.resize(static_cast<std::size_t>(draw.IdxBuffer.Size - fromIndex));
    for (std::size_t i = 0; i < drawn.indices.size(); ++i)
        drawn.indices[i] = static_cast<ImDrawIdx>(
            draw.IdxBuffer.Data[static_cast<std::size_t>(fromIndex) + i] - first);
}

int HudRenderer::Draw(Scene& scene, ImDrawList& draw, float width, float height,
                      const VirtualStick& stick) {
    const float scale = CanvasScale(width, height);
    int drawn = 0;
    reused_ = 0;
    darkBackdrops_.clear();
    ForEachWidgetPlaced(
        scene, width, height, [&](GameObject& o, const ScreenRect& rect, const WidgetAffine& map) {
            ScreenRect r = rect;
            // The knob follows the thumb while the stick is held.
            if (stick.active() && o.name == "Knob" && o.transform().parent() &&
                o.transform().parent()->gameObject().name == "Joystick") {
                // Shifted before the key is made, so a moving knob changes its key and is rebuilt.
                r.x += stick.knobOffset().x;
                r.y += stick.knobOffset().y;
            }
            const Panel* panel = o.GetComponent<Panel>();
            if (panel && !panel->enabled()) panel = nullptr;
            const Text* text = o.GetComponent<Text>();
            if (text && (!text->enabled() || text->text.empty())) text = nullptr;
            const Slider* slider = o.GetComponent<Slider>();
            if (slider && !slider->enabled()) slider = nullptr;
            // Walks all the components, so an object with several images has each drawn, in
            // component order.
            images_.clear();
            for (const auto& c : o.components()) {
                if (const auto* image = dynamic_cast<const Image*>(c.get());
                    image && !c->IsDestroyed() && image->enabled())
                    images_.push_back(image);
            }
            // Layout-only objects (anchors, targets of effects) draw nothing.
            if (!panel && !text && !slider && images_.empty()) return;
            // A skipped widget is not counted and its record is not refreshed, so geometry that
            // stays off the screen ages out of `drawn_`.
            if (!Visible(r, map, width, height)) return;
            float fade = 1.0f;
            float darken = 0.0f;
            // The fade reaches images, slider and text, the darkening only images; a panel's own
            // fill takes neither.
            if (const Button* b = o.GetComponent<Button>(); b && b->enabled()) {
                if (!b->interactable) fade = 0.5f;
                if (b->IsHeld()) darken = 0.25f;
            }

            // Everything the geometry is made from, and whether it can be kept.
            bool keep = true;
            bool dark = false;
            // Whatever the drawing code below reads must go in here too, or a widget would go on
            // showing old geometry after that value changed.
            made_.clear();
            Put(made_, r);
            Put(made_, map);
            Put(made_, scale);
            Put(made_, fade);
            Put(made_, darken);
            // The clip matters even to unclipped widgets, because ImGui leaves out glyphs that
            // fall outside it.
            Put(made_, draw._CmdHeader.ClipRect);
            Put(made_, draw._CmdHeader.TextureId);
            if (panel) {
                // The letter marks which kind of component the following bytes belong to, so a
                // panel's bytes do not pass for an image's.
                Put(made_, 'P');
                Put(made_, panel->color);
                Put(made_, panel->alpha);
                dark |= DarkBackdrop(panel->color, panel->alpha);
            }
            for (const Image* image : images_) {
                // The texture is not part of the key, so a single picture makes the whole widget
                // rebuild each frame.
                if (pictures && pictures(image->sprite)) keep = false;  // another texture
                Put(made_, 'I');
                PutText(made_, image->sprite);
                Put(made_, image->color);
                Put(made_, image->alpha);
                Put(made_, image->fillMethod);
                Put(made_, image->fillAmount());
                if (image->fillMethod == FillMethod::None) {
                    const SpriteShape shape = ShapeOf(image->sprite);
                    // Only shapes that cover nearly all of their rectangle count; behind a disc or
                    // an icon the text's ends could lie on the open view.
                    if (shape == SpriteShape::Rounded || shape == SpriteShape::Plain)
                        dark |= DarkBackdrop(image->color * (1.0f - darken), image->alpha * fade);
                }
            }
            if (slider) {
                Put(made_, 'S');
                Put(made_, slider->normalizedValue());
                Put(made_, slider->interactable);
            }
            bool shadow = true;
            if (text) {
                // Over the 3D view a text needs its shadow; on a dark panel (its own or the
                // one it lies on) it reads without.
                shadow = !dark;
                if (shadow && o.transform().parent()) {
                    const GameObject* parent = &o.transform().parent()->gameObject();
                    // Looks at the direct parent only, and finds it only if it was visited earlier
                    // in this frame. Both rectangles are compared as laid out, before their maps.
                    for (const auto& [owner, backdrop] : darkBackdrops_)
                        if (owner == parent && Inside(r, backdrop)) shadow = false;
                }
                Put(made_, 'T');
                PutText(made_, text->text);
                Put(made_, text->fontSize);
                Put(made_, text->bold);
                Put(made_, text->alignment);
                Put(made_, text->color);
                Put(made_, text->alpha);
                // Belongs in the key because it can depend on the parent: a panel turning light
                // changes its child's geometry while the child's own fields stay the same.
                Put(made_, shadow);
            }
            if (dark) darkBackdrops_.emplace_back(&o, r);

            ++drawn;
            // A first visit creates an empty record. Its empty `made` cannot equal `made_`, which
            // holds at least the rectangle, so the widget gets built.
            Drawn& kept = drawn_[&o];
            kept.usedAt = frame_;
            if (keep && kept.made == made_ && Replay(draw, kept)) {
                ++reused_;
                return;
            }
            // Marks where this widget's output begins; MoveDrawn and Record take everything from
            // here to the buffers' ends.
            const int fromVertex = draw.VtxBuffer.Size;
            const int fromIndex = draw.IdxBuffer.Size;
            const int commands = draw.CmdBuffer.Size;
            if (panel) {
                draw.AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                                   Colour(panel->color, panel->alpha));
            }
            for (const Image* image : images_) {
                if (const unsigned tex = pictures ? pictures(image->sprite) : 0u) {
                    // Rendered pictures keep their rows bottom-up.
                    draw.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(tex)),
                                  ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                                  ImVec2(0.0f, 1.0f), ImVec2(1.0f, 0.0f),
                                  Colour(image->color, image->alpha * fade));
                    continue;
                }
                DrawImage(draw, fonts_, *image, r, scale, fade, darken);
            }
            if (slider) DrawSlider(draw, fonts_, *slider, r, scale, fade);
            if (text) {
                // Font sizes below 1 count as 1 before the canvas scale is applied.
                DrawTextBlock(draw, fonts_, text->text,
                              static_cast<float>(std::max(text->fontSize, 1)) * scale, text->bold,
                              r, text->alignment, Colour(text->color, text->alpha * fade), shadow,
                              &layouts_);
            }
            // Has to come before Record, so that the stored vertices are already moved and Replay
            // can copy them as they are.
            if (!map.IsIdentity()) MoveDrawn(draw, fromVertex, map);
            // Clipped fills and pictures open commands of their own: those are built anew.
            if (keep && draw.CmdBuffer.Size == commands) {
                kept.made = made_;
                Record(draw, fromVertex, fromIndex, kept);
            } else {
                // An empty key matches nothing, so stale vertices left in the record cannot be
                // replayed.
                kept.made.clear();
            }
        });
    // Runs after the last use of a layout reference, as it may erase entries. Replayed widgets do
    // not ask for their layout, so it can age out while their geometry is kept.
    layouts_.EndFrame();
    ++frame_;
    constexpr std::int64_t kKeepFrames = 300;
    // Records of destroyed objects leave this way too; the pointer serves only as a key and is not
    // followed.
    if (frame_ % 60 == 0)
        std::erase_if(drawn_,
                      [&](const auto& e) { return frame_ - e.second.usedAt > kKeepFrames; });
    return drawn;
}

}  // namespace vk
