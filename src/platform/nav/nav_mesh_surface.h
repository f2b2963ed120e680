#pragma once

#include "platform/core/reflect.h"

namespace vk {

// Marks a static object whose BoxCollider's top face is walkable floor for the scene's
// navigation mesh. It has no fields: the collider gives the shape.
class NavMeshSurface : public Component {
    VK_COMPONENT(NavMeshSurface)
};

}  // namespace vk
