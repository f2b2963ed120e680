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

// A world text on screen: where it stands and how tall its line is in pixels.
struct LabelSpot {
    bool show = false;
    Vec2 at{0.0f};
    float pixels = 0.0f;
};
constexpr float kMinLabelPixels = 9.0f;
constexpr float kMaxLabelPixels = 72.0f;
constexpr float kMaxLabelDistance = 30.0f;

LabelSpot PlaceLabel(const Camera& camera, const Vec3& position, float metres, float width,
                     float height);

}  // namespace vk
