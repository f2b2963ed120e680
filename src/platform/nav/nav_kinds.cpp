/*
 * Asking for each component's type here is what registers its kind.
 */
#include "platform/nav/nav_kinds.h"

#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"

namespace vk {

void RegisterNavComponents() {
    TypeOf<NavMeshAgent>();
    TypeOf<NavMeshSurface>();
}

}  // namespace vk
