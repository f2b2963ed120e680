#include "customers/interactable_raycast.h"

namespace vk {

void interactableRaycast::Reflect(TypeBuilder<interactableRaycast>& t) {
    t.field("currentItem", &interactableRaycast::currentItem);
}

}  // namespace vk
