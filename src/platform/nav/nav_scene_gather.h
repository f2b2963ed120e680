#pragma once

#include "platform/nav/nav_build_input.h"

namespace vk {

class Scene;
class Log;

// What the scene offers the navigation mesh: the BoxCollider of every enabled NavMeshSurface
// on an active object as floor, and every other enabled, solid collider of a static object as
// an obstacle (spheres and capsules as the boxes around them). Problems go to `log`.
NavBuildInput GatherSceneNavInput(Scene& scene, Log* log);

}  // namespace vk
