// The crowd's step. The passes over agents follow DetourCrowd's update one for one; where the
// library runs several loops over all agents whose work for one agent reads nothing another
// agent's work in them writes, they run as one pass per agent, so that pass can be shared out.
#include "platform/nav/crowd_stepper.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourMath.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <cstring>

#include "platform/nav/avoidance_sampler.h"
#include "platform/nav/private_member.h"
#include "platform/nav/standing_memo.h"
#include "platform/nav/straight_path.h"
#include "platform/nav/wall_gatherer.h"

namespace vk {
namespace {

// DetourCrowd keeps its path steps (checking paths, the path queue, shortening paths) and its
// off-mesh animations to itself.
struct CheckPathsTag {
    using type = void (dtCrowd::*)(dtCrowdAgent**, const int, const float);
};
struct MoveRequestsTag {
    using type = void (dtCrowd::*)(const float);
};
struct TopologyTag {
    using type = void (dtCrowd::*)(dtCrowdAgent**, const int, const float);
};
struct AnimationsTag {
    using type = dtCrowdAgentAnimation* dtCrowd::*;
};
CheckPathsTag::type Member(CheckPathsTag);
MoveRequestsTag::type Member(MoveRequestsTag);
TopologyTag::type Member(TopologyTag);
AnimationsTag::type Member(AnimationsTag);

template struct ExposeMember<CheckPathsTag, &dtCrowd::checkPathValidity>;
template struct ExposeMember<MoveRequestsTag, &dtCrowd::updateMoveRequest>;
template struct ExposeMember<TopologyTag, &dtCrowd::updateTopologyOptimization>;
template struct ExposeMember<AnimationsTag, &dtCrowd::m_agentAnims>;

// The library's numbers for these passes.
constexpr int kScratchNodes = 64;  // the local searches use the query's fixed small pool
constexpr int kGridCandidates = 32;
constexpr int kCollisionIterations = 4;
constexpr float kCollisionResolveFactor = 0.7f;

bool Walking(const dtCrowdAgent& ag) {
    return ag.state == DT_CROWDAGENT_STATE_WALKING;
}

bool Steered(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE &&
           ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

float Tween(float t, float t0, float t1) {
    return dtClamp((t - t0) / (t1 - t0), 0.0f, 1.0f);
}

void Integrate(dtCrowdAgent& ag, float dt) {
    // The acceleration limit, as a cap on the velocity's change.
    const float maxDelta = ag.params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag.nvel, ag.vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(ag.vel, ag.vel, dv);
    if (dtVlen(ag.vel) > 0.0001f)
        dtVmad(ag.npos, ag.npos, ag.vel, dt);
    else
        dtVset(ag.vel, 0, 0, 0);
}

bool OverOffMeshConnection(const dtCrowdAgent& ag, float radius) {
    if (!ag.ncorners) return false;
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) return false;
    const float distSq = dtVdist2DSqr(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]);
    return distSq < radius * radius;
}

float DistanceToGoal(const dtCrowdAgent& ag, float range) {
    if (!ag.ncorners) return range;
    if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)
        return dtMin(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
    return range;
}

// Towards the next corner, leaning into the turn after it.
void SmoothSteerDirection(const dtCrowdAgent& ag, float* dir) {
    if (!ag.ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const float* p0 = &ag.cornerVerts[0];
    const float* p1 = &ag.cornerVerts[dtMin(1, ag.ncorners - 1) * 3];
    float dir0[3];
    float dir1[3];
    dtVsub(dir0, p0, ag.npos);
    dtVsub(dir1, p1, ag.npos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

void StraightSteerDirection(const dtCrowdAgent& ag, float* dir) {
    if (!ag.ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    dtVsub(dir, &ag.cornerVerts[0], ag.npos);
    dir[1] = 0;
    dtVnormalize(dir);
}

// Into the list kept nearest first; a tie goes in front of those already there.
int AddNeighbour(int idx, float dist, dtCrowdNeighbour* neis, int nneis, int maxNeis) {
    dtCrowdNeighbour* nei = nullptr;
    if (!nneis) {
        nei = &neis[nneis];
    } else if (dist >= neis[nneis - 1].dist) {
        if (nneis >= maxNeis) return nneis;
        nei = &neis[nneis];
    } else {
        int i = 0;
        while (i < nneis && dist > neis[i].dist) ++i;
        const int tgt = i + 1;
        const int n = dtMin(nneis - i, maxNeis - tgt);
        if (n > 0) std::memmove(&neis[tgt], &neis[i], sizeof(dtCrowdNeighbour) * n);
        nei = &neis[i];
    }
    std::memset(nei, 0, sizeof(dtCrowdNeighbour));
    nei->idx = idx;
    nei->dist = dist;
    return dtMin(nneis + 1, maxNeis);
}

// The agents near `pos`, as indices into `agents`.
int FindNeighbours(const float* pos, float height, float range, const dtCrowdAgent* skip,
                   dtCrowdNeighbour* result, int maxResult, dtCrowdAgent* const* agents,
                   const dtProximityGrid& grid) {
    unsigned short ids[kGridCandidates];
    const int nids = grid.queryItems(pos[0] - range, pos[2] - range, pos[0] + range, pos[2] + range,
                                     ids, kGridCandidates);
    int n = 0;
    for (int i = 0; i < nids; ++i) {
        const dtCrowdAgent* ag = agents[ids[i]];
        if (ag == skip) continue;
        float diff[3];
        dtVsub(diff, pos, ag->npos);
        if (dtMathFabsf(diff[1]) >= (height + ag->params.height) / 2.0f) continue;
        diff[1] = 0;
        const float distSqr = dtVlenSqr(diff);
        if (distSqr > dtSqr(range)) continue;
        n = AddNeighbour(ids[i], distSqr, result, n, maxResult);
    }
    return n;
}

}  // namespace

struct CrowdStepper::Scratch {
    NavQueryPtr query;
    AvoidanceSampler avoid;
    StraightPathFinder paths;
    WallGatherer walls;
};

CrowdStepper::CrowdStepper() = default;
CrowdStepper::~CrowdStepper() = default;

void CrowdStepper::SetThreads(int threads) {
    threads = std::clamp(threads, 1, 64);
    if (threads == this->threads()) return;
    pool_ = threads > 1 ? std::make_unique<WorkerPool>(threads) : nullptr;
}

void CrowdStepper::Forget() {
    for (const StandingMemo& m : memo_) forgottenHits_ += m.hits();
    memo_.clear();
    for (auto& s : scratch_) {
        s->paths.Forget();
        s->walls.Forget();
    }
    validPolys_.Forget();
    memoCrowd_ = nullptr;
}

long CrowdStepper::memoHits() const {
    long hits = forgottenHits_;
    for (const StandingMemo& m : memo_) hits += m.hits();
    return hits;
}

bool CrowdStepper::Prepare(const dtNavMesh* mesh, int slots) {
    if (mesh != scratchMesh_) {
        Forget();
        scratch_.clear();
        scratchMesh_ = mesh;
    }
    while (static_cast<int>(scratch_.size()) < slots) {
        auto s = std::make_unique<Scratch>();
        s->query.reset(dtAllocNavMeshQuery());
        if (!s->query || dtStatusFailed(s->query->init(mesh, kScratchNodes))) return false;
        scratch_.push_back(std::move(s));
    }
    return true;
}

// Walls and neighbours, the corners ahead, an off-mesh link reached, and the wanted velocity.
// Reads of other agents are of their positions and sizes only, which no part of this pass
// changes.
void CrowdStepper::Perceive(dtCrowd& crowd, int i, int slot) {
    dtCrowdAgent* ag = active_[static_cast<std::size_t>(i)];
    if (!Walking(*ag)) return;
    Scratch& scratch = *scratch_[static_cast<std::size_t>(slot)];
    dtNavMeshQuery* query = scratch.query.get();
    const dtQueryFilter* filter = crowd.getFilter(ag->params.queryFilterType);

    // The walls are gathered again once the agent has gone a quarter of its range.
    const float updateThr = ag->params.collisionQueryRange * 0.25f;
    StandingMemo& memo = memo_[static_cast<std::size_t>(ag - base_)];
    if (dtVdist2DSqr(ag->npos, ag->boundary.getCenter()) > dtSqr(updateThr) ||
        !memo.WallsValid(*ag, query, filter)) {
        scratch.walls.Update(ag->boundary, ag->corridor.getFirstPoly(), ag->npos,
                             ag->params.collisionQueryRange, *query, filter);
    }
    ag->nneis =
        FindNeighbours(ag->npos, ag->params.height, ag->params.collisionQueryRange, ag, ag->neis,
                       DT_CROWDAGENT_MAX_NEIGHBOURS, active_.data(), *crowd.getGrid());
    for (int j = 0; j < ag->nneis; ++j)
        ag->neis[j].idx =
            static_cast<int>(active_[static_cast<std::size_t>(ag->neis[j].idx)] - base_);

    if (Steered(*ag)) {
        memo.FindCorners(*ag, query, filter, scratch.paths);
        if (OverOffMeshConnection(*ag, ag->params.radius * 2.25f)) {
            dtCrowdAgentAnimation* anim = &(crowd.*Member(AnimationsTag{}))[ag - base_];
            dtPolyRef refs[2];
            if (ag->corridor.moveOverOffmeshConnection(ag->cornerPolys[ag->ncorners - 1], refs,
                                                       anim->startPos, anim->endPos, query)) {
                dtVcopy(anim->initPos, ag->npos);
                anim->polyRef = refs[1];
                anim->active = true;
                anim->t = 0.0f;
                anim->tmax = (dtVdist2D(anim->startPos, anim->endPos) / ag->params.maxSpeed) * 0.5f;
                ag->state = DT_CROWDAGENT_STATE_OFFMESH;
                ag->ncorners = 0;
                ag->nneis = 0;
                return;
            }
        }
    }
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE) return;

    float dvel[3] = {0, 0, 0};
    if (ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
        dtVcopy(dvel, ag->targetPos);
        ag->desiredSpeed = dtVlen(ag->targetPos);
    } else {
        if (ag->params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
            SmoothSteerDirection(*ag, dvel);
        else
            StraightSteerDirection(*ag, dvel);
        // Slowing down over the last two radii of the path.
        const float slowDownRadius = ag->params.radius * 2;
        const float speedScale = DistanceToGoal(*ag, slowDownRadius) / slowDownRadius;
        ag->desiredSpeed = ag->params.maxSpeed;
        dtVscale(dvel, dvel, ag->desiredSpeed * speedScale);
    }
    if (ag->params.updateFlags & DT_CROWD_SEPARATION) {
        const float separationDist = ag->params.collisionQueryRange;
        const float invSeparationDist = 1.0f / separationDist;
        const float separationWeight = ag->params.separationWeight;
        float w = 0;
        float disp[3] = {0, 0, 0};
        for (int j = 0; j < ag->nneis; ++j) {
            const dtCrowdAgent* nei = base_ + ag->neis[j].idx;
            float diff[3];
            dtVsub(diff, ag->npos, nei->npos);
            diff[1] = 0;
            const float distSqr = dtVlenSqr(diff);
            if (distSqr < 0.00001f) continue;
            if (distSqr > dtSqr(separationDist)) continue;
            const float dist = dtMathSqrtf(distSqr);
            const float weight = separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
            dtVmad(disp, disp, diff, weight / dist);
            w += 1.0f;
        }
        if (w > 0.0001f) {
            dtVmad(dvel, dvel, disp, 1.0f / w);
            // No faster than the agent wants to go.
            const float speedSqr = dtVlenSqr(dvel);
            const float desiredSqr = dtSqr(ag->desiredSpeed);
            if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
        }
    }
    dtVcopy(ag->dvel, dvel);
}

// A safe velocity among the neighbours' positions and velocities, which this pass leaves be.
void CrowdStepper::Avoid(dtCrowd& crowd, int i, int slot) {
    dtCrowdAgent* ag = active_[static_cast<std::size_t>(i)];
    if (!Walking(*ag)) return;
    if (!(ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
        dtVcopy(ag->nvel, ag->dvel);
        return;
    }
    AvoidanceSampler& avoid = scratch_[static_cast<std::size_t>(slot)]->avoid;
    avoid.Reset();
    for (int j = 0; j < ag->nneis; ++j) {
        const dtCrowdAgent* nei = base_ + ag->neis[j].idx;
        avoid.AddCircle(nei->npos, nei->params.radius, nei->vel, nei->dvel);
    }
    for (int j = 0; j < ag->boundary.getSegmentCount(); ++j) {
        const float* s = ag->boundary.getSegment(j);
        if (dtTriArea2D(ag->npos, s, s + 3) < 0.0f) continue;  // the wall's back
        avoid.AddSegment(s, s + 3);
    }
    avoid.Sample(ag->npos, ag->params.radius, ag->desiredSpeed, ag->vel, ag->dvel, ag->nvel,
                 *crowd.getObstacleAvoidanceParams(ag->params.obstacleAvoidanceType));
}

// Onto the mesh, each agent along its own corridor.
void CrowdStepper::Move(dtCrowd& crowd, int i, int slot) {
    dtCrowdAgent* ag = active_[static_cast<std::size_t>(i)];
    if (!Walking(*ag)) return;
    dtNavMeshQuery* query = scratch_[static_cast<std::size_t>(slot)]->query.get();
    memo_[static_cast<std::size_t>(ag - base_)].MovePosition(
        *ag, query, crowd.getFilter(ag->params.queryFilterType),
        scratch_[static_cast<std::size_t>(slot)]->paths);
    dtVcopy(ag->npos, ag->corridor.getPos());
    // Without a path the corridor is just where the agent stands.
    if (!Steered(*ag)) {
        ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
        ag->partial = false;
    }
}

// Overlapping agents push each other apart, a few rounds over everyone: each round reads every
// position before it moves any.
void CrowdStepper::Separate(int n) {
    for (int iter = 0; iter < kCollisionIterations; ++iter) {
        for (int i = 0; i < n; ++i) {
            dtCrowdAgent* ag = active_[static_cast<std::size_t>(i)];
            const long idx0 = ag - base_;
            if (!Walking(*ag)) continue;
            dtVset(ag->disp, 0, 0, 0);
            float w = 0;
            for (int j = 0; j < ag->nneis; ++j) {
                const dtCrowdAgent* nei = base_ + ag->neis[j].idx;
                const long idx1 = nei - base_;
                float diff[3];
                dtVsub(diff, ag->npos, nei->npos);
                diff[1] = 0;
                float dist = dtVlenSqr(diff);
                if (dist > dtSqr(ag->params.radius + nei->params.radius)) continue;
                dist = dtMathSqrtf(dist);
                float pen = (ag->params.radius + nei->params.radius) - dist;
                if (dist < 0.0001f) {
                    // On top of each other: the two go opposite ways.
                    if (idx0 > idx1)
                        dtVset(diff, -ag->dvel[2], 0, ag->dvel[0]);
                    else
                        dtVset(diff, ag->dvel[2], 0, -ag->dvel[0]);
                    pen = 0.01f;
                } else {
                    pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
                }
                dtVmad(ag->disp, ag->disp, diff, pen);
                w += 1.0f;
            }
            if (w > 0.0001f) {
                const float iw = 1.0f / w;
                dtVscale(ag->disp, ag->disp, iw);
            }
        }
        for (int i = 0; i < n; ++i) {
            dtCrowdAgent* ag = active_[static_cast<std::size_t>(i)];
            if (Walking(*ag)) dtVadd(ag->npos, ag->npos, ag->disp);
        }
    }
}

bool CrowdStepper::Step(dtCrowd& crowd, float dt) {
    const int capacity = crowd.getAgentCount();
    if (capacity <= 0) return true;
    if (!Prepare(crowd.getNavMeshQuery()->getAttachedNavMesh(), threads())) return false;
    active_.resize(static_cast<std::size_t>(capacity));
    dtCrowdAgent** agents = active_.data();
    const int n = crowd.getActiveAgents(agents, capacity);
    base_ = crowd.getEditableAgent(0);
    if (&crowd != memoCrowd_ || memo_.size() != static_cast<std::size_t>(capacity)) {
        Forget();
        memoCrowd_ = &crowd;
        memo_.resize(static_cast<std::size_t>(capacity));
    }

    // The crowd's path check, for the walkers it would do more for than run their replan
    // clocks: each agent's check reads and writes that agent alone, so leaving some out
    // changes nothing for the others.
    checked_.clear();
    for (int i = 0; i < n; ++i) {
        dtCrowdAgent* ag = agents[i];
        if (!Walking(*ag)) continue;
        if (validPolys_.OnlyClockRuns(*ag, *crowd.getNavMeshQuery(),
                                      crowd.getFilter(ag->params.queryFilterType), dt))
            ag->targetReplanTime += dt;
        else
            checked_.push_back(ag);
    }
    if (!checked_.empty())
        (crowd.*Member(CheckPathsTag{}))(checked_.data(), static_cast<int>(checked_.size()), dt);
    (crowd.*Member(MoveRequestsTag{}))(dt);
    (crowd.*Member(TopologyTag{}))(agents, n, dt);

    // The library hands its grid out read-only, but it is the crowd's scratch for this step.
    dtProximityGrid& grid = const_cast<dtProximityGrid&>(*crowd.getGrid());
    grid.clear();
    for (int i = 0; i < n; ++i) {
        const float* p = agents[i]->npos;
        const float r = agents[i]->params.radius;
        grid.addItem(static_cast<unsigned short>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }

    // A pass is shared out only where its work outweighs handing it over: avoidance sampling
    // is most of a walker's step, the other passes are a fraction of it.
    auto pass = [&](int worthSharing, auto&& body) {
        if (pool_ && worthSharing >= kMinSharedAgents) {
            pool_->For(n, body);
            ++sharedPasses_;
        } else {
            for (int i = 0; i < n; ++i) body(i, 0);
        }
    };
    pass(n / kLightPassShare, [&](int i, int slot) { Perceive(crowd, i, slot); });
    int avoiding = 0;
    for (int i = 0; i < n; ++i) {
        avoiding +=
            Walking(*agents[i]) && (agents[i]->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE);
    }
    pass(avoiding, [&](int i, int slot) { Avoid(crowd, i, slot); });

    for (int i = 0; i < n; ++i) {
        if (Walking(*agents[i])) Integrate(*agents[i], dt);
    }
    Separate(n);

    pass(n / kLightPassShare, [&](int i, int slot) { Move(crowd, i, slot); });

    // Agents crossing an off-mesh link follow its animation. (The library looks the agent up
    // by the animation's slot among the active agents; here it is the agent of that slot.)
    dtCrowdAgentAnimation* anims = crowd.*Member(AnimationsTag{});
    for (int i = 0; i < capacity; ++i) {
        dtCrowdAgentAnimation* anim = &anims[i];
        if (!anim->active) continue;
        dtCrowdAgent* ag = base_ + i;
        anim->t += dt;
        if (anim->t > anim->tmax) {
            anim->active = false;
            ag->state = DT_CROWDAGENT_STATE_WALKING;
            continue;
        }
        const float ta = anim->tmax * 0.15f;
        const float tb = anim->tmax;
        if (anim->t < ta) {
            dtVlerp(ag->npos, anim->initPos, anim->startPos, Tween(anim->t, 0.0f, ta));
        } else {
            dtVlerp(ag->npos, anim->startPos, anim->endPos, Tween(anim->t, ta, tb));
        }
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
    return true;
}

}  // namespace vk
