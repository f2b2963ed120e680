#pragma once

#include "app/logic/render_list.h"

struct ImDrawList;

namespace vk {

class Camera;
class HudFonts;
class Scene;

// What the 3D view shows on top of itself: world texts facing the camera (counter displays,
// customers' to-do texts), hidden behind solid walls, capped in size and faded near the camera,
// and the arrows of off-screen indicators. Both go into the list the HUD draws into afterwards,
// so every widget lies over them.
void DrawWorldLabels(Scene& scene, const Camera& camera, const RenderList& list, ImDrawList& draw,
                     const HudFonts& fonts, float width, float height);
void DrawIndicators(const Camera& camera, const RenderList& list, ImDrawList& draw, float width,
                    float height, double time);

}  // namespace vk
