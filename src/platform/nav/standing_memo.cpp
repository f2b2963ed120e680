/*
 * Spares an agent that stands still the work of finding its corners, checking its walls and moving
 * its corridor. Each of the three steps keeps the inputs it last worked from; when they come round
 * again unchanged it reuses the outcome and counts a hit, otherwise it does the work and decides
 * whether the result may be kept. The query is not among the inputs compared, so what is held is
 * good for one mesh only.
 */
#include "platform/nav/standing_memo.h"

#include <DetourCrowd.h>
#include <DetourLocalBoundary.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cstring>

#include "platform/nav/detour_access.h"
#include "platform/nav/straight_path.h"

namespace vk {
namespace {

// Bits are compared, not values: 0.0 and -0.0 count as different and a NaN matches itself, so an
// answer is reused only for exactly the input that gave it.
bool SameFloatBits(const float* a, const float* b, int n) {
    return std::memcmp(a, b, sizeof(float) * static_cast<std::size_t>(n)) == 0;
}

}  // namespace

// The position comes first, as it differs for an agent that moved and saves walking the path. The
// counts must agree before std::equal, which reads as many corridor entries as path_ holds.
bool CorridorKey::Matches(const dtPathCorridor& corridor) const {
    if (!held_ || !SameFloatBits(pos_, corridor.getPos(), 3)) return false;
    const int n = corridor.getPathCount();
    return SameFloatBits(target_, corridor.getTarget(), 3) && n == static_cast<int>(path_.size()) &&
           std::equal(path_.begin(), path_.end(), corridor.getPath());
}

void CorridorKey::Take(const dtPathCorridor& corridor) {
    held_ = true;
    std::memcpy(pos_, corridor.getPos(), sizeof pos_);
    std::memcpy(target_, corridor.getTarget(), sizeof target_);
    path_.assign(corridor.getPath(), corridor.getPath() + corridor.getPathCount());
}

// The flags are kept beside the address because the same filter object can be changed in place. f
// must not be null.
void StandingMemo::FilterKey::Take(const dtQueryFilter* f) {
    filter = f;
    include = f->getIncludeFlags();
    exclude = f->getExcludeFlags();
}

bool StandingMemo::FilterKey::Matches(const dtQueryFilter* f) const {
    return filter == f && include == f->getIncludeFlags() && exclude == f->getExcludeFlags();
}

void StandingMemo::FindCorners(dtCrowdAgent& ag, dtNavMeshQuery* query, const dtQueryFilter* filter,
                               StraightPathFinder& paths) {
    const bool shortCuts = (ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) != 0;
    // The optimisation range matters only when short cuts are on, so a change to it is otherwise
    // ignored. A hit also skips ShortCut, which loses nothing: the entry was kept only because
    // ShortCut had left the corridor as it was.
    if (cornersKey_.Matches(ag.corridor) && cornersFilter_.Matches(filter) &&
        cornersFlags_ == (ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) &&
        (!shortCuts ||
         std::memcmp(&cornersRange_, &ag.params.pathOptimizationRange, sizeof(float)) == 0)) {
        ag.ncorners = ncorners_;
        std::memcpy(ag.cornerVerts, cornerVerts_, sizeof cornerVerts_);
        std::memcpy(ag.cornerFlags, cornerFlags_, sizeof cornerFlags_);
        std::memcpy(ag.cornerPolys, cornerPolys_, sizeof cornerPolys_);
        ++hits_;
        return;
    }
    // Taken before the work, since ShortCut may rewrite the corridor; the comparison afterwards
    // shows whether it did.
    cornersKey_.Take(ag.corridor);
    ag.ncorners = paths.FindCorners(ag.corridor, *query, ag.cornerVerts, ag.cornerFlags,
                                    ag.cornerPolys, DT_CROWDAGENT_MAX_CORNERS);
    // A corner after the next one in plain sight is a short cut.
    if (shortCuts && ag.ncorners > 0) {
        // Three corners give the second one; a lone corner gives itself, as min(1, 0) is 0.
        const float* target = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
        paths.ShortCut(ag.corridor, target, ag.params.pathOptimizationRange, *query, filter);
    }
    // Kept only while taking the short cut left the path as it was: then the same inputs come
    // round again next frame if the agent stands.
    if (!cornersKey_.Matches(ag.corridor)) {
        cornersKey_.Clear();
        return;
    }
    cornersFilter_.Take(filter);
    cornersFlags_ = ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS;
    cornersRange_ = ag.params.pathOptimizationRange;
    ncorners_ = ag.ncorners;
    std::memcpy(cornerVerts_, ag.cornerVerts, sizeof cornerVerts_);
    std::memcpy(cornerFlags_, ag.cornerFlags, sizeof cornerFlags_);
    std::memcpy(cornerPolys_, ag.cornerPolys, sizeof cornerPolys_);
}

// The key is the list of polygons the walls came from, not the agent's position, so an agent that
// moves can hit as well.
bool StandingMemo::WallsValid(dtCrowdAgent& ag, dtNavMeshQuery* query,
                              const dtQueryFilter* filter) {
    const dtPolyRef* polys = BoundaryPolys(ag.boundary);
    const int npolys = BoundaryPolyCount(ag.boundary);
    if (wallsHeld_ && wallsFilter_.Matches(filter) && npolys == nwallPolys_ &&
        std::equal(polys, polys + npolys, wallPolys_)) {
        ++hits_;
        return true;
    }
    const bool valid = ag.boundary.isValid(query, filter);
    // Only a yes is held. After a no, the next call asks the boundary again.
    wallsHeld_ = valid;
    if (valid) {
        wallsFilter_.Take(filter);
        nwallPolys_ = npolys;
        std::copy(polys, polys + npolys, wallPolys_);
    }
    return valid;
}

// An agent whose position changed always does the move and drops the key. One in place does it
// once, and later calls skip it if that left the corridor unchanged.
void StandingMemo::MovePosition(dtCrowdAgent& ag, dtNavMeshQuery* query,
                                const dtQueryFilter* filter, StraightPathFinder& paths) {
    // MoveWithinFirst gets the first try; when it returns false the library's own movePosition
    // does the work.
    auto move = [&] {
        if (!paths.MoveWithinFirst(ag.corridor, ag.npos, *query, filter))
            ag.corridor.movePosition(ag.npos, query, filter);
    };
    const bool inPlace = SameFloatBits(ag.npos, ag.corridor.getPos(), 3);
    if (inPlace && stillKey_.Matches(ag.corridor) && stillFilter_.Matches(filter)) {
        ++hits_;
        return;
    }
    if (!inPlace) {
        stillKey_.Clear();
        move();
        return;
    }
    // Even a move on the spot can alter the corridor, for instance by correcting its height on the
    // mesh. The key from before is compared afterwards, so a move that still has an effect is not
    // skipped.
    stillKey_.Take(ag.corridor);
    move();
    if (stillKey_.Matches(ag.corridor))
        stillFilter_.Take(filter);
    else
        stillKey_.Clear();
}

}  // namespace vk
