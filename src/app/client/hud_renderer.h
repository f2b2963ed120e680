#pragma once

#include <functional>
#include <string>

#include "platform/core/space.h"
#include "platform/ui/ui_layout.h"

struct ImDrawList;
struct ImFont;

namespace vk {

class HudFonts;
class Scene;
class VirtualStick;
enum class TextAlign;

// Draws the UI widget model as it stands, back to front: panels, images (by sprite: panels,
// buttons, round buttons, bars, icons, the joystick), fills, sliders and texts, laid out from
// the reference canvas onto the window. Buttons that cannot be pressed are drawn faded, held
// ones darker. The joystick's knob follows the player's thumb.
class HudRenderer {
  public:
    explicit HudRenderer(const HudFonts& fonts) : fonts_(fonts) {}

    // Returns the number of widgets drawn.
    int Draw(Scene& scene, ImDrawList& draw, float width, float height, const VirtualStick& stick);

    // Textures shown for some sprites (the loading screen's renders of the bank): the
    // texture, or 0 to draw the sprite as usual.
    std::function<unsigned(const std::string& sprite)> pictures;

  private:
    const HudFonts& fonts_;
};

// A block of text inside a rectangle: wrapped at the rectangle's width, aligned, centred
// vertically, shrunk (down to 60%) to fit its height, with a soft shadow for contrast.
void DrawTextBlock(ImDrawList& draw, const HudFonts& fonts, const std::string& text, float pixels,
                   bool bold, const ScreenRect& rect, TextAlign align, unsigned colour,
                   bool shadow = true);

}  // namespace vk
