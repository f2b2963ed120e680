/*
 * Lets callers switch an object's active state without testing it for null.
 */
#include "core/game_manager_parts.h"

#include "core/score_manager.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"

namespace vk {

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace vk
