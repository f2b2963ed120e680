#pragma once

#include <string>

namespace vk {

class FrameStats;
class Scene;

struct InspectorFacts {
    int drawCalls = 0;
    int instances = 0;
    int looks = 0;
    int characters = 0;
    int widgets = 0;
    std::string audio;  // the sound output's state
};

// The F1 inspector: frame time and its split, counts, and every registered field of the object
// under the crosshair.
void DrawInspector(Scene& scene, const FrameStats& stats, const InspectorFacts& facts, float width,
                   float height);

}  // namespace vk
