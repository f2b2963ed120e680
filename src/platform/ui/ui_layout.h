#pragma once

#include <functional>

#include "platform/ui/ui_rect.h"

namespace vk {

class Scene;

inline constexpr float kCanvasWidth = 1920.0f;
inline constexpr float kCanvasHeight = 1080.0f;

// Pixels on the real screen, top-left origin, y down.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Left and top edges inside, right and bottom outside, so neighbours never share a pixel.
    bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// The canvas scales uniformly by min(w / 1920, h / 1080), so the whole reference layout fits
// on any screen without stretching. Anchors still hang on the real screen's edges: on a wider
// screen the corner widgets stay in the corners and the middle gains room. A screen with no
// area gives 0.
float CanvasScale(float screenW, float screenH);

// One widget's rectangle inside its parent's, at the canvas scale.
ScreenRect PlaceRect(const UIRect& rect, const ScreenRect& parent, float scale);

// The object's rectangle on a screen of w x h pixels, through its parents' UIRects; parents
// without one pass their parent's rectangle through (the screen at the root). An object
// without a UIRect gets the rectangle it would hang on.
ScreenRect ResolveRect(const GameObject& object, float screenW, float screenH);

// Every active object with a UIRect, back to front (the order the client draws in), with its
// rectangle: roots, then each object's children by sortOrder. Inactive subtrees are skipped.
void ForEachWidget(Scene& scene, float screenW, float screenH,
                   const std::function<void(GameObject&, const ScreenRect&)>& visit);

// Whether a widget catches touches: an enabled Button, an enabled Image with raycastTarget,
// or an enabled modal Panel (which blocks what lies behind it).
bool IsRaycastTarget(const GameObject& object);

// The topmost active widget that catches touches under the pixel (px, py), or nullptr: is
// the touch over the UI.
GameObject* HitTestUI(Scene& scene, float px, float py, float screenW, float screenH);

}  // namespace vk
