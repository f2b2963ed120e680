#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/space.h"
#include "platform/ui/ui_layout.h"

#include <imgui.h>

namespace vk {

class GameObject;
class HudFonts;
class Image;
class Scene;
class VirtualStick;
enum class TextAlign;

// A text block's lines as laid out once: wrapping and shrinking to fit cost more than drawing,
// and most HUD texts stay the same for many frames. Entries not used for a while are dropped.
class TextLayoutCache {
  public:
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0.0f;
    };
    struct Layout {
        float size = 0.0f;  // the pixels the lines were fitted at
        std::vector<Line> lines;
        std::int64_t usedAt = 0;
    };
    // The layout of `text` in `font` at `pixels`, wrapped at `width`, shrunk to fit `height`.
    const Layout& Get(const ImFont& font, const std::string& text, float pixels, float width,
                      float height);
    // Once a frame: forgets what went unused for a few seconds of frames.
    void EndFrame();
    std::size_t size() const { return entries_.size(); }
    std::int64_t misses() const { return misses_; }

  private:
    std::unordered_map<std::string, Layout> entries_;
    std::int64_t frame_ = 0;
    std::int64_t misses_ = 0;
};

// Draws the UI widget model as it stands, back to front: panels, images (by sprite: panels,
// buttons, round buttons, bars, icons, the joystick), fills, sliders and texts, laid out from
// the reference canvas onto the window. Buttons that cannot be pressed are drawn faded, held
// ones darker. The joystick's knob follows the player's thumb.
class HudRenderer {
  public:
    explicit HudRenderer(const HudFonts& fonts) : fonts_(fonts) {}

    // Returns the number of widgets drawn. Widgets turned and scaled by the game are drawn so;
    // ones scaled to nothing, fully transparent or off the screen are skipped.
    int Draw(Scene& scene, ImDrawList& draw, float width, float height, const VirtualStick& stick);

    // Textures shown for some sprites (the loading screen's renders of the bank): the
    // texture, or 0 to draw the sprite as usual.
    std::function<unsigned(const std::string& sprite)> pictures;

    // Widgets whose geometry was copied from the last frame's instead of built.
    int reused() const { return reused_; }

  private:
    // A widget's geometry as last built, and what it was built from: drawn again by copying
    // while nothing it depends on has changed.
    struct Drawn {
        std::string made;  // the widget's state, byte for byte
        std::vector<ImDrawVert> vertices;
        std::vector<ImDrawIdx> indices;  // counted from the widget's first vertex
        std::int64_t usedAt = 0;
    };
    bool Replay(ImDrawList& draw, const Drawn& drawn) const;
    void Record(const ImDrawList& draw, int fromVertex, int fromIndex, Drawn& drawn) const;

    const HudFonts& fonts_;
    TextLayoutCache layouts_;
    std::unordered_map<const GameObject*, Drawn> drawn_;
    std::string made_;  // the widget being drawn's state, reused to spare allocations
    std::vector<const Image*> images_;  // the widget being drawn's enabled images
    // This frame's widgets with a dark, mostly opaque backdrop: texts on them need no shadow.
    std::vector<std::pair<const GameObject*, ScreenRect>> darkBackdrops_;
    std::int64_t frame_ = 0;
    int reused_ = 0;
};

// A block of text inside a rectangle: wrapped at the rectangle's width, aligned, centred
// vertically, shrunk (down to 60%) to fit its height, with a soft shadow for contrast.
// With a cache the layout is kept between frames.
void DrawTextBlock(ImDrawList& draw, const HudFonts& fonts, const std::string& text, float pixels,
                   bool bold, const ScreenRect& rect, TextAlign align, unsigned colour,
                   bool shadow = true, TextLayoutCache* cache = nullptr);

}  // namespace vk
