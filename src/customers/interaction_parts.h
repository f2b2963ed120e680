#pragma once

#include "platform/core/kind_lookup.h"

namespace vk {

class GameObject;

// Tags an object when it is there.
void SetTag(GameObject* object, const char* tag);

}  // namespace vk
