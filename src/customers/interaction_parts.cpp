/*
 * Writes a tag only when the object exists, so callers can pass optional scene references
 * untested.
 */
#include "customers/interaction_parts.h"

#include "platform/core/game_object.h"

namespace vk {

void SetTag(GameObject* object, const char* tag) {
    if (object) object->tag = tag;
}

}  // namespace vk
