#pragma once

#include <DetourNavMesh.h>

#include "platform/nav/kept_index.h"

class dtNavMeshQuery;
class dtQueryFilter;
struct dtCrowdAgent;

namespace vk {

// Polygons found to be on the mesh and let through by one filter. On a mesh that does not
// change while they are kept (Forget when it does), a polygon once valid stays valid, so the
// crowd's path check, which asks for the same dozen polygons of every walker every frame, can be
// answered from here; where any is not known valid, the crowd's own check runs.
class ValidPolys {
  public:
    // Whether the crowd's path check would only add dt to the agent's replan clock: its
    // polygon, its target's and the corridor's next ones valid, and no replan due at the end.
    bool OnlyClockRuns(const dtCrowdAgent& ag, const dtNavMeshQuery& query,
                       const dtQueryFilter* filter, float dt);
    void Forget();
    long lookups() const { return lookups_; }

  private:
    bool Valid(dtPolyRef ref, const dtNavMeshQuery& query);

    const dtQueryFilter* filter_ = nullptr;
    unsigned short include_ = 0, exclude_ = 0;
    KeptIndex valid_;
    long lookups_ = 0;
};

}  // namespace vk
