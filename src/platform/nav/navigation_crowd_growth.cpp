// The crowd's size. DetourCrowd walks every slot it has on each update, used or not, so a
// crowd sized for a thousand agents costs a bank of thirty as much as a full one; it starts
// small and doubles when full, every agent moving over with all it was doing.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_world.h"

namespace vk {
namespace {

template <typename T, std::size_t N>
void CopyArray(T (&to)[N], const T (&from)[N]) {
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

bool SameSegments(const dtLocalBoundary& a, const dtLocalBoundary& b) {
    if (a.getSegmentCount() != b.getSegmentCount()) return false;
    if (std::memcmp(a.getCenter(), b.getCenter(), sizeof(float) * 3) != 0) return false;
    for (int i = 0; i < a.getSegmentCount(); ++i) {
        if (std::memcmp(a.getSegment(i), b.getSegment(i), sizeof(float) * 6) != 0) return false;
    }
    return true;
}

// The walls an agent steers around are gathered from the polygon it stood on when they were
// last gathered; that polygon is not kept where it can be read, so the likely ones are tried
// and the result kept only if it is the same set. Otherwise they are gathered afresh on the
// next step, as after a warp.
void CopyBoundary(dtCrowdAgent& from, dtCrowdAgent& to, dtNavMeshQuery& query,
                  const dtQueryFilter& filter) {
    to.boundary.reset();
    if (!from.boundary.isValid(&query, &filter)) return;
    const float* centre = from.boundary.getCenter();
    dtPolyRef candidates[2] = {from.corridor.getFirstPoly(), 0};
    const float extents[3] = {0.01f, 0.5f, 0.01f};
    query.findNearestPoly(centre, extents, &filter, &candidates[1], nullptr);
    for (dtPolyRef ref : candidates) {
        if (!ref) continue;
        to.boundary.update(ref, centre, from.params.collisionQueryRange, &query, &filter);
        if (SameSegments(from.boundary, to.boundary)) return;
    }
    to.boundary.reset();
}

void CopyAgent(dtCrowdAgent& from, dtCrowdAgent& to, dtNavMeshQuery& query,
               const dtQueryFilter& filter) {
    to.state = from.state;
    to.partial = from.partial;
    to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
    to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(),
                            from.corridor.getPathCount());
    CopyBoundary(from, to, query, filter);
    to.topologyOptTime = from.topologyOptTime;
    CopyArray(to.neis, from.neis);  // slots are kept, so neighbour indices still hold
    to.nneis = from.nneis;
    to.desiredSpeed = from.desiredSpeed;
    CopyArray(to.npos, from.npos);
    CopyArray(to.disp, from.disp);
    CopyArray(to.dvel, from.dvel);
    CopyArray(to.nvel, from.nvel);
    CopyArray(to.vel, from.vel);
    to.params = from.params;
    CopyArray(to.cornerVerts, from.cornerVerts);
    CopyArray(to.cornerFlags, from.cornerFlags);
    CopyArray(to.cornerPolys, from.cornerPolys);
    to.ncorners = from.ncorners;
    to.targetState = from.targetState;
    to.targetRef = from.targetRef;
    CopyArray(to.targetPos, from.targetPos);
    to.targetReplan = from.targetReplan;
    to.targetReplanTime = from.targetReplanTime;
    // A search under way belonged to the old crowd's queue: queue the same search again.
    to.targetPathqRef = DT_PATHQ_INVALID;
    if (to.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
        to.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
}

}  // namespace

int NavigationWorld::StartCapacity() const {
    int capacity = settings_.crowdStartCapacity > 0
                       ? std::min(settings_.crowdStartCapacity, settings_.maxAgents)
                       : settings_.maxAgents;
    const int wanted = static_cast<int>(std::min<std::size_t>(agents_.size(), 1 << 20));
    while (capacity < wanted && capacity < settings_.maxAgents)
        capacity = std::min(capacity * 2, settings_.maxAgents);
    return capacity;
}

CrowdPtr NavigationWorld::NewCrowd(dtNavMesh* mesh, int capacity) const {
    CrowdPtr crowd(dtAllocCrowd());
    const float maxRadius = std::max(1.0f, settings_.agentRadius * 2.0f);
    if (!crowd || capacity <= 0 || !crowd->init(capacity, maxRadius, mesh)) return nullptr;
    // Good avoidance at a cost that still holds for a thousand agents.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    if (scene_.services().crowdStepFrames > 1)
        avoidance.adaptiveDepth = std::clamp(settings_.fastForwardAvoidanceDepth, 1, 3);
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    // A large crowd searches no deeper than the others (a fast-forward's is shallower still).
    avoidance.adaptiveDepth =
        static_cast<unsigned char>(std::min(static_cast<int>(avoidance.adaptiveDepth),
                                            std::clamp(settings_.largeCrowdAvoidanceDepth, 1, 3)));
    crowd->setObstacleAvoidanceParams(kLargeCrowdAvoidance, &avoidance);
    return crowd;
}

bool NavigationWorld::GrowCrowd() {
    if (!crowd_ || crowdCapacity_ >= settings_.maxAgents) return false;
    const int capacity = std::min(crowdCapacity_ * 2, settings_.maxAgents);
    CrowdPtr bigger = NewCrowd(mesh_.get(), capacity);
    if (!bigger) {
        Write(LogLevel::Error,
              "The crowd could not grow to " + std::to_string(capacity) + " agents.");
        return false;
    }
    std::vector<NavMeshAgent*> bySlot(static_cast<std::size_t>(crowdCapacity_), nullptr);
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ >= 0) bySlot[static_cast<std::size_t>(a->crowdIndex_)] = a;
    }
    // The crowd steps its agents slot by slot, so every agent keeps its slot; a free slot is
    // held by a stand-in while the later ones are added.
    std::vector<int> standIns;
    const dtQueryFilter& filter = *crowd_->getFilter(0);
    for (int slot = 0; slot < crowdCapacity_; ++slot) {
        dtCrowdAgent* from = crowd_->getEditableAgent(slot);
        NavMeshAgent* owner = bySlot[static_cast<std::size_t>(slot)];
        const int idx = bigger->addAgent(from->npos, &from->params);
        if (idx != slot) {
            Write(LogLevel::Error,
                  "The crowd could not grow: its agents did not keep their places.");
            return false;
        }
        if (!from->active || !owner) {
            standIns.push_back(idx);
            continue;
        }
        CopyAgent(*from, *bigger->getEditableAgent(idx), *query_, filter);
    }
    for (int idx : standIns) bigger->removeAgent(idx);
    stepper_.Forget();
    lengthMemo_.clear();
    crowd_ = std::move(bigger);
    crowdCapacity_ = capacity;
    return true;
}

}  // namespace vk
