#pragma once

#include <string_view>

#include "platform/core/kind_lookup.h"

namespace vk {

class Scene;
class GameObject;

// Lookups the game flow uses to reach parts of the bank that may not be built yet.

// Shows or hides an object that may be missing.
void Show(GameObject* object, bool shown);

}  // namespace vk
