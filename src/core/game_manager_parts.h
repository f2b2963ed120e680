#pragma once

#include <string_view>

namespace vk {

class Scene;
class GameObject;

// Lookups the game flow uses to reach parts of the bank that may not be built yet.

// The scene object held in `field` of the first `kind` part (a TaskArrows arrow, a terminal
// panel); nullptr when the part or the field is missing.
GameObject* PartObject(Scene& scene, std::string_view kind, std::string_view field);
// Shows or hides that object; false when there is none.
bool ShowPartObject(Scene& scene, std::string_view kind, std::string_view field, bool shown);
// Enables or disables every `kind` component on the object and its children; the count found.
int SetKindEnabled(GameObject* object, std::string_view kind, bool on);
// Shows or hides an object that may be missing.
void Show(GameObject* object, bool shown);

}  // namespace vk
