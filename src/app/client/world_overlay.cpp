/*
 * Adds world texts and edge arrows to an ImGui draw list in pixel coordinates, taking their
 * positions from a RenderList. A label goes through a distance sort, PlaceLabel for its spot, size
 * and fade, and a ray test against walls before DrawTextBlock writes it. An indicator is projected
 * by the camera, and PlaceEdgeArrow then decides whether and where its arrow stands. Nothing is
 * kept between frames.
 */
#include "app/client/world_overlay.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "app/client/hud_fonts.h"
#include "app/client/hud_renderer.h"
#include "app/logic/screen_markers.h"
#include "platform/core/scene.h"
#include "platform/physics/camera.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui_enums.h"

namespace vk {
namespace {

ImU32 Colour(const glm::vec4& c) {
    // GetColorU32 also multiplies the alpha by the current ImGui style's alpha.
    return ImGui::GetColorU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                     std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// Whether a solid wall stands between the camera and the label.
bool Hidden(Scene& scene, const Vec3& from, const Vec3& to) {
    const Vec3 d = to - from;
    const float length = glm::length(d);
    if (!(length > 0.3f)) return false;
    // The ray stops 0.3 short of the label, so a wall it hangs on does not hide it: at distance 5
    // only the first 4.7 count. Every hit is looked at, because something other than a wall may be
    // struck first.
    for (const RaycastHit& hit : scene.System<PhysicsWorld>().RaycastAll(
             from, d, length - 0.3f, kAllLayers, QueryTriggers::Ignore)) {
        if (hit.object && hit.object->CompareTag("Wall")) return true;
    }
    return false;
}

}  // namespace

void DrawWorldLabels(Scene& scene, const Camera& camera, const RenderList& list, ImDrawList& draw,
                     const HudFonts& fonts, float width, float height) {
    const Vec3 eye = camera.transform().position();
    // Far ones first, so near texts lie on top.
    std::vector<const WorldLabel*> order;
    for (const WorldLabel& l : list.labels) order.push_back(&l);
    std::sort(order.begin(), order.end(), [&](const WorldLabel* a, const WorldLabel* b) {
        return glm::length(a->position - eye) > glm::length(b->position - eye);
    });
    for (const WorldLabel* label : order) {
        const LabelSpot spot = PlaceLabel(camera, label->position, label->height, width, height);
        if (!spot.show || Hidden(scene, eye, label->position)) continue;
        // At 20 pixels the box is 240 by 60, centred on the spot.
        const float boxW = spot.pixels * 12.0f;
        const float boxH = spot.pixels * 3.0f;
        ScreenRect r{spot.at.x - boxW * 0.5f, spot.at.y - boxH * 0.5f, boxW, boxH};
        glm::vec4 colour = label->colour;
        colour.a *= spot.alpha;
        DrawTextBlock(draw, fonts, label->text, spot.pixels, true, r, TextAlign::Center,
                      Colour(colour));
    }
}

void DrawIndicators(const Camera& camera, const RenderList& list, ImDrawList& draw, float width,
                    float height, double time) {
    // At 1920 by 1080 the margin is 64.8 and the size 35.6 pixels.
    const float margin = std::max(36.0f, std::min(width, height) * 0.06f);
    const float size = margin * 0.55f;
    const float pulse = 1.0f + 0.12f * static_cast<float>(std::sin(time * 6.0));
    for (const IndicatorMark& mark : list.indicators) {
        const Vec3 s = camera.WorldToScreenPoint(mark.position, width, height);
        const EdgeArrow arrow = PlaceEdgeArrow(s, width, height, margin);
        if (!arrow.show) continue;
        const float c = std::cos(arrow.angle);
        const float si = std::sin(arrow.angle);
        // Turns a point of the arrow's own shape, whose tip lies along +x, by the arrow's angle,
        // then scales it and moves it to the edge spot.
        auto at = [&](float fx, float fy) {
            return ImVec2(arrow.at.x + (fx * c - fy * si) * size * pulse,
                          arrow.at.y + (fx * si + fy * c) * size * pulse);
        };
        const ImU32 fill = Colour(glm::vec4(mark.colour, 0.95f));
        draw.AddCircleFilled(ImVec2(arrow.at.x, arrow.at.y), size * 1.05f * pulse,
                             IM_COL32(10, 12, 18, 170), 24);
        draw.AddTriangleFilled(at(0.9f, 0.0f), at(-0.5f, 0.6f), at(-0.5f, -0.6f), fill);
    }
}

}  // namespace vk
