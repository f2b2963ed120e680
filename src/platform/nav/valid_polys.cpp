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
constexpr std::size_t kFirstSlots = 256;

std::size_t Slot(dtPolyRef ref, std::size_t mask) {
    std::uint64_t h = static_cast<std::uint64_t>(ref) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 17) & mask;
}

}  // namespace

void ValidPolys::Forget() {
    slots_.clear();
    kept_ = 0;
    filter_ = nullptr;
}

bool ValidPolys::Valid(dtPolyRef ref, const dtNavMeshQuery& query) {
    ++lookups_;
    if (!ref) return false;
    if (slots_.empty()) slots_.assign(kFirstSlots, 0);
    std::size_t mask = slots_.size() - 1;
    std::size_t i = Slot(ref, mask);
    while (slots_[i]) {
        if (slots_[i] == ref) return true;
        i = (i + 1) & mask;
    }
    if (!query.isValidPolyRef(ref, filter_)) return false;
    if ((kept_ + 1) * 2 > slots_.size()) {
        std::vector<dtPolyRef> old(slots_.size() * 2, 0);
        old.swap(slots_);
        mask = slots_.size() - 1;
        for (dtPolyRef r : old) {
            if (!r) continue;
            std::size_t j = Slot(r, mask);
            while (slots_[j]) j = (j + 1) & mask;
            slots_[j] = r;
        }
        i = Slot(ref, mask);
        while (slots_[i]) i = (i + 1) & mask;
    }
    slots_[i] = ref;
    ++kept_;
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
