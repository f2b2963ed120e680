#pragma once

#include "platform/core/space.h"

namespace vk {

class Camera;

// An off-screen marker's arrow at the screen's edge, pointing towards the object.
struct EdgeArrow {
    bool show = false;
    Vec2 at{0.0f};       // pixels, top-left origin
    float angle = 0.0f;  // radians; 0 points right, positive turns clockwise (y down)
};

// `screen` is the object's screen point as Camera::WorldToScreenPoint gives it (z the depth,
// negative behind). Nothing shows while the point is on screen, inside `margin` pixels.
EdgeArrow PlaceEdgeArrow(const Vec3& screen, float width, float height, float margin);

// A world text on screen: where it stands, how tall its line is in pixels and how opaque it
// is (texts fade out as the camera comes close, so a passer-by's text never fills the view).
struct LabelSpot {
    bool show = false;
    Vec2 at{0.0f};
    float pixels = 0.0f;
    float alpha = 1.0f;
};
constexpr float kMinLabelPixels = 9.0f;
// No world text grows past this, nor past kMaxLabelScreenShare of the screen's height.
constexpr float kMaxLabelPixels = 40.0f;
constexpr float kMaxLabelScreenShare = 0.04f;
constexpr float kMaxLabelDistance = 30.0f;
// Closer than kLabelFadeFar metres a text fades; at kLabelFadeNear it is gone.
constexpr float kLabelFadeNear = 0.9f;
constexpr float kLabelFadeFar = 2.4f;

// The largest line height of a world text on a screen `height` pixels tall.
float MaxLabelPixels(float height);

LabelSpot PlaceLabel(const Camera& camera, const Vec3& position, float metres, float width,
                     float height);

}  // namespace vk
