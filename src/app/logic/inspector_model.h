#pragma once

#include <string>
#include <vector>

#include "platform/core/space.h"

namespace vk {

class GameObject;
class Scene;

// What the in-game inspector shows of one object: every registered field of every component,
// as text, read through the registry.
struct InspectedField {
    std::string name;
    std::string value;
    bool readOnly = false;
};
struct InspectedComponent {
    std::string kind;
    bool enabled = true;
    std::vector<InspectedField> fields;
};
struct InspectedObject {
    std::string path;
    std::string tag;
    int layer = 0;
    bool active = true;
    Vec3 position{0.0f};
    std::vector<InspectedComponent> components;
};

InspectedObject InspectObject(GameObject& object);

// The object under the crosshair: what the player's look ray (interactableRaycast) holds, else
// the first thing a ray from the main camera through the screen's centre hits. `how` says
// which ("look ray", "camera ray"). nullptr when there is nothing.
GameObject* CrosshairObject(Scene& scene, float width, float height, std::string* how = nullptr);

// Navigation agents walking in the scene (active and enabled).
int CountAgents(Scene& scene);

}  // namespace vk
