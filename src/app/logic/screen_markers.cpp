/*
 * Places markers for world objects on the 2D screen: an arrow on the border for a point out of
 * view, and a text whose size and opacity follow its depth. Both placements return a result with
 * show false as soon as a test fails, so callers check show before using the rest.
 */
#include "app/logic/screen_markers.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/camera.h"

namespace vk {

EdgeArrow PlaceEdgeArrow(const Vec3& screen, float width, float height, float margin) {
    EdgeArrow arrow;
    // Written as negated comparisons so that NaN sizes are refused too.
    if (!(width > 2.0f * margin) || !(height > 2.0f * margin)) return arrow;
    const bool ahead = screen.z > 0.0f;
    if (ahead && screen.x >= margin && screen.x <= width - margin && screen.y >= margin &&
        screen.y <= height - margin) {
        return arrow;
    }
    const Vec2 centre(width * 0.5f, height * 0.5f);
    Vec2 d = Vec2(screen.x, screen.y) - centre;
    // Behind the camera the projection mirrors; the object lies the other way, and below.
    if (!ahead) {
        d = -d;
        if (std::abs(d.y) < 1e-3f) d.y = 1.0f;
    }
    // A point at the centre or a non-finite one gives no direction, so the arrow points down.
    if (!(glm::length(d) > 1e-4f) || !std::isfinite(d.x) || !std::isfinite(d.y))
        d = Vec2(0.0f, 1.0f);
    const float hx = width * 0.5f - margin;
    const float hy = height * 0.5f - margin;
    // Scales d until it first meets the inset border. For 800x600, margin 50 and d (700, 100), t
    // is min(0.5, 2.5), so the arrow sits at (750, 350).
    const float t = std::min(std::abs(d.x) > 0.0f ? hx / std::abs(d.x) : 1e9f,
                             std::abs(d.y) > 0.0f ? hy / std::abs(d.y) : 1e9f);
    arrow.show = true;
    arrow.at = centre + d * t;
    arrow.angle = std::atan2(d.y, d.x);
    return arrow;
}

float MaxLabelPixels(float height) {
    if (!(height > 0.0f)) return kMinLabelPixels;
    return std::clamp(height * kMaxLabelScreenShare, kMinLabelPixels, kMaxLabelPixels);
}

LabelSpot PlaceLabel(const Camera& camera, const Vec3& position, float metres, float width,
                     float height) {
    LabelSpot spot;
    const Vec3 s = camera.WorldToScreenPoint(position, width, height);
    if (!(s.z > camera.nearClipPlane) || s.z > kMaxLabelDistance) return spot;
    if (s.x < -width * 0.2f || s.x > width * 1.2f || s.y < -height * 0.2f || s.y > height * 1.2f)
        return spot;
    const float fade =
        std::clamp((s.z - kLabelFadeNear) / (kLabelFadeFar - kLabelFadeNear), 0.0f, 1.0f);
    if (!(fade > 0.01f)) return spot;
    const float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
    // Perspective size: 0.2 m at depth 5 with a 60 degree view on 720 pixels gives about 25.
    const float pixels = metres / (2.0f * s.z * std::tan(glm::radians(fov) * 0.5f)) * height;
    spot.show = true;
    spot.at = Vec2(s.x, s.y);
    spot.pixels = std::clamp(pixels, kMinLabelPixels, MaxLabelPixels(height));
    // Smooth at both ends, so a text does not pop as the camera passes.
    spot.alpha = fade * fade * (3.0f - 2.0f * fade);
    return spot;
}

}  // namespace vk
