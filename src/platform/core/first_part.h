#pragma once

#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace vk {

// The first component of kind T in the scene, active or not (what a lookup by T's kind name
// finds, without the name); nullptr when none.
template <class T>
T* FirstPart(Scene& scene) {
    return static_cast<T*>(scene.FindFirstComponentOfKind(TypeOf<T>()));
}

}  // namespace vk
