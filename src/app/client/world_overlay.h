#pragma once

#include "app/logic/render_list.h"

struct ImDrawList;

namespace vk {

class Camera;
class HudFonts;
class Scene;

// What the 3D view shows on top of itself: world texts facing the camera (counter displays,
// customers' to-do texts), hidden behind solid walls, and the arrows of off-screen indicators.
void DrawWorldLabels(Scene& scene, const Camera& camera, const RenderList& list, ImDrawList& draw,
                     const HudFonts& fonts, float width, float height);
void DrawIndicators(const Camera& camera, const RenderList& list, ImDrawList& draw, float width,
                    float height, double time);

}  // namespace vk
