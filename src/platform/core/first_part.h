#pragma once

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace vk {

// The first component of kind T in the scene, active or not (what a lookup by T's kind name
// finds, without the name); nullptr when none.
template <class T>
T* FirstPart(Scene& scene) {
    return static_cast<T*>(scene.FindFirstComponentOfKind(TypeOf<T>()));
}

// Enables or disables every T on the object and its children; the count found.
template <class T>
int SetPartsEnabled(GameObject* object, bool on) {
    if (!object) return 0;
    const TypeInfo& type = TypeOf<T>();
    int found = 0;
    for (const auto& c : object->components()) {
        if (!c->IsDestroyed() && type.isInstance(*c)) {
            c->SetEnabled(on);
            ++found;
        }
    }
    for (Transform* child : object->transform().children())
        found += SetPartsEnabled<T>(&child->gameObject(), on);
    return found;
}

}  // namespace vk
