/*
 * Hands each Detour object back to the library's matching free function, so an owning pointer
 * never applies plain delete to it.
 */
#include "platform/nav/detour_handles.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace vk {

void DetourDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void DetourDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}
void DetourDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

}  // namespace vk
