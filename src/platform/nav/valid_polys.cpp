#include "platform/nav/valid_polys.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstdint>

namespace vk {
namespace {

// The crowd's path check: how far ahead it looks along the corridor, and how long a walker
// heads for a path end short of its target before it plans again.
constexpr int kCheckLookAhead = 10;
constexpr float kTargetReplanDelay = 1.0f;

}  // namespace

void ValidPolys::Forget() {
    valid_.Clear();
    filter_ = nullptr;
}

bool ValidPolys::Valid(dtPolyRef ref, const dtNavMeshQuery& query) {
    ++lookups_;
    if (!ref) return false;
    if (valid_.Find(ref)) return true;
    if (!query.isValidPolyRef(ref, filter_)) return false;
    valid_.Put(ref, 1);
    return true;
}

bool ValidPolys::OnlyClockRuns(const dtCrowdAgent& ag, const dtNavMeshQuery& query,
                               const dtQueryFilter* filter, float dt) {
    if (filter != filter_ || filter->getIncludeFlags() != include_ ||
        filter->getExcludeFlags() != exclude_) {
        Forget();
        filter_ = filter;
        include_ = filter->getIncludeFlags();
        exclude_ = filter->getExcludeFlags();
    }
    if (!Valid(ag.corridor.getFirstPoly(), query)) return false;
    if (ag.targetState == DT_CROWDAGENT_TARGET_NONE ||
        ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY)
        return true;
    if (ag.targetState != DT_CROWDAGENT_TARGET_FAILED && !Valid(ag.targetRef, query)) return false;
    const dtPolyRef* path = ag.corridor.getPath();
    const int n = std::min(ag.corridor.getPathCount(), kCheckLookAhead);
    for (int i = 0; i < n; ++i) {
        if (!Valid(path[i], query)) return false;
    }
    // A path ending short of the target is planned again once the clock has run a while.
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID &&
        ag.targetReplanTime + dt > kTargetReplanDelay &&
        ag.corridor.getPathCount() < kCheckLookAhead && ag.corridor.getLastPoly() != ag.targetRef)
        return false;
    return true;
}

}  // namespace vk
