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

// A widget's rotation and scale on the screen: a 2D affine map from where the layout places
// it (unrotated, unscaled) to where it shows. Each widget turns and scales about its pivot,
// the point of its rectangle that hangs on its anchor (the centre for Center and Stretch, the
// bottom middle for Bottom, ...), and carries its children with it. A positive roll turns
// counter-clockwise on the screen, as angles about the forward axis do in the world.
struct WidgetAffine {
    // x' = a x + c y + tx, y' = b x + d y + ty
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    bool IsIdentity() const;
    void Apply(float& x, float& y) const;
    // This map after `inner`.
    WidgetAffine Then(const WidgetAffine& inner) const;
    // The widget's own turn and scale about `pivotX`, `pivotY` (screen pixels).
    static WidgetAffine About(float pivotX, float pivotY, float rollDegrees, float scaleX,
                              float scaleY);
};

// The pivot of a widget placed at `rect` by `r`.
void PivotOf(const UIRect& r, const ScreenRect& rect, float& x, float& y);

// ForEachWidget with each widget's accumulated rotation and scale (its parents' and its own).
void ForEachWidgetPlaced(
    Scene& scene, float screenW, float screenH,
    const std::function<void(GameObject&, const ScreenRect&, const WidgetAffine&)>& visit);

// Whether a widget catches touches: an enabled Button, an enabled Image with raycastTarget,
// or an enabled modal Panel (which blocks what lies behind it).
bool IsRaycastTarget(const GameObject& object);

// The topmost active widget that catches touches under the pixel (px, py), or nullptr: is
// the touch over the UI.
GameObject* HitTestUI(Scene& scene, float px, float py, float screenW, float screenH);

}  // namespace vk
