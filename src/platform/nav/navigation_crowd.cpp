// The agent side of the navigation world: joining and leaving the crowd, destinations, and
// the per-frame step that moves agents and their objects.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_finite.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_world.h"

namespace vk {
namespace {

// Closer than this to the end of its path an agent has arrived even with no stopping
// distance; it is set exactly on the end so the remaining distance reads 0.
constexpr float kArrival = 0.02f;
// Braking never drops below this speed, so the last centimetres do not take seconds.
constexpr float kMinApproachSpeed = 0.5f;
// The crowd eases every agent in over this many radii before its path's end.
constexpr float kCrowdSlowDownRadii = 2.0f;
// Destinations closer together than this are the same one.
constexpr float kSameDestination = 0.001f;
// Metres before its stopping point over which an agent stops keeping its distance from others.
constexpr float kSeparationFade = 2.0f;
// Below this speed an agent keeps its facing.
constexpr float kTurnSpeed = 0.05f;

std::string Describe(const Vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return buf;
}

Vec3 ToVec3(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

bool IsPending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// A path the agent is following: found, or being searched again while the old one is walked.
bool FollowsPath(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_VALID || (IsPending(ag) && ag.targetReplan);
}

bool IsPartial(const dtCrowdAgent& ag) {
    return ag.corridor.getLastPoly() != ag.targetRef;
}

// How far short of its path's end the agent stops. A path that cannot reach the destination
// is walked to its end, the closest the agent can get.
float StopShort(const dtCrowdAgent& ag, float stoppingDistance) {
    return IsPartial(ag) ? 0.0f : stoppingDistance;
}

// Metres of rounding a straight line may be off from a path's summed legs.
constexpr float kBelowMargin = 1e-3f;

// Distance to the end of the path over the corners the crowd steers by: exact when the end is
// among them (endSeen), a lower bound otherwise.
float PathEndDistance(const dtCrowdAgent& ag, bool& endSeen) {
    // The crowd drops corners closer than a centimetre, so no corners means at the end.
    if (ag.ncorners == 0) {
        endSeen = true;
        return dtVdist(ag.npos, ag.corridor.getTarget());
    }
    endSeen = false;
    float d = 0.0f;
    const float* prev = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
        const float* c = &ag.cornerVerts[i * 3];
        d += dtVdist(prev, c);
        prev = c;
        if (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) endSeen = true;
    }
    return d;
}

// A field the crowd cannot use falls back to something it can, with one warning per field.
// (The warning is kept out of line: the check runs for every agent every frame.)
[[gnu::noinline]] float Fallback(NavMeshAgent& agent, unsigned& warned, unsigned bit,
                                 const char* name, float value, float min, float fallback) {
    Log* log = agent.scene().services().log;
    if (!(warned & bit) && log) {
        warned |= bit;
        log->Warning("NavMeshAgent '" + agent.gameObject().name + "': " + name +
                     " must be a number of at least " + std::to_string(min) + " (is " +
                     std::to_string(value) + "); using " + std::to_string(fallback) + ".");
    }
    return fallback;
}

inline float Usable(NavMeshAgent& agent, unsigned& warned, unsigned bit, const char* name,
                    float value, float min, float fallback) {
    if (std::isfinite(value) && value >= min) return value;
    return Fallback(agent, warned, bit, name, value, min, fallback);
}

struct AgentNumbers {
    float speed;
    float acceleration;
    float stoppingDistance;
    float radius;
    float height;
};

AgentNumbers Numbers(NavMeshAgent& a, unsigned& warned) {
    AgentNumbers n{};
    n.speed = Usable(a, warned, 1u, "speed", a.speed, 0.0f, 0.0f);
    n.acceleration = Usable(a, warned, 2u, "acceleration", a.acceleration, 0.0f, 0.0f);
    n.stoppingDistance = Usable(a, warned, 4u, "stoppingDistance", a.stoppingDistance, 0.0f, 0.0f);
    n.radius = Usable(a, warned, 8u, "radius", a.radius, 0.01f, 0.3f);
    n.height = Usable(a, warned, 16u, "height", a.height, 0.01f, 1.8f);
    return n;
}

dtCrowdAgentParams CrowdParams(const AgentNumbers& n, const NavBuildSettings& s, bool large,
                               void* user) {
    dtCrowdAgentParams p{};
    p.radius = n.radius;
    p.height = n.height;
    p.maxAcceleration = n.acceleration;
    p.maxSpeed = n.speed;
    p.collisionQueryRange = n.radius * s.collisionQueryFactor;
    p.pathOptimizationRange = n.radius * s.pathOptimizationFactor;
    p.separationWeight = s.separationWeight;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = large ? NavigationWorld::kLargeCrowdAvoidance : 0;
    p.queryFilterType = 0;
    p.userData = user;
    return p;
}

}  // namespace

void NavigationWorld::Register(NavMeshAgent& agent) {
    agent.world_ = this;
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
    if (built() && agent.crowdIndex_ < 0) Place(agent, agent.transform().position());
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.hasDestination_ = false;
    agent.pathFailed_ = false;
    agent.world_ = nullptr;
    std::erase(agents_, &agent);
}

bool NavigationWorld::Place(NavMeshAgent& agent, const Vec3& where) {
    if (!crowd_) return false;
    dtPolyRef ref = 0;
    Vec3 nearest;
    if (!FindNearest(where, settings_.placementSearchRadius, &ref, &nearest)) {
        Write(LogLevel::Warning, "NavMeshAgent '" + agent.gameObject().name + "' at " +
                                     Describe(where) + " is not within " +
                                     std::to_string(settings_.placementSearchRadius) +
                                     " m of the navigation mesh; it stays off the mesh.");
        return false;
    }
    const dtCrowdAgentParams params =
        CrowdParams(Numbers(agent, agent.badFieldsWarned_), settings_, largeCrowd_, &agent);
    const float pos[3] = {nearest.x, nearest.y, nearest.z};
    int idx = crowd_->addAgent(pos, &params);
    if (idx < 0 && GrowCrowd()) idx = crowd_->addAgent(pos, &params);
    if (idx < 0) {
        Write(LogLevel::Error, "NavMeshAgent '" + agent.gameObject().name +
                                   "': the crowd is full (" + std::to_string(settings_.maxAgents) +
                                   " agents); it stays off the mesh.");
        return false;
    }
    agent.crowdIndex_ = idx;
    agent.transform().SetPosition(nearest);
    return true;
}

bool NavigationWorld::RequestDestination(NavMeshAgent& agent, const Vec3& target) {
    const std::string who =
        "NavMeshAgent '" + agent.gameObject().name + "': SetDestination failed: ";
    if (!crowd_) {
        Write(LogLevel::Error, who + "no navigation mesh has been built.");
        return false;
    }
    if (agent.crowdIndex_ < 0) {
        Write(LogLevel::Error, who + "the agent is not on the navigation mesh.");
        return false;
    }
    if (!Finite(target)) {
        Write(LogLevel::Error,
              who + "the destination " + Describe(target) + " is not a finite point.");
        return false;
    }
    dtPolyRef ref = 0;
    Vec3 snapped;
    if (!FindNearest(target, settings_.destinationSearchRadius, &ref, &snapped)) {
        Write(LogLevel::Error, who + "no navigation mesh within " +
                                   std::to_string(settings_.destinationSearchRadius) + " m of " +
                                   Describe(target) + ".");
        return false;
    }
    // The same destination again (set every frame, say) keeps the path or the search under way;
    // starting over each time would leave a long path pending for ever.
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (agent.hasDestination_ && !agent.pathFailed_ && ag->targetRef == ref &&
        glm::distance(snapped, agent.destination_) <= kSameDestination &&
        (FollowsPath(*ag) || IsPending(*ag))) {
        return true;
    }
    const float pos[3] = {snapped.x, snapped.y, snapped.z};
    if (!crowd_->requestMoveTarget(agent.crowdIndex_, ref, pos)) {
        Write(LogLevel::Error, who + "the crowd refused the request.");
        return false;
    }
    agent.destination_ = snapped;
    agent.hasDestination_ = true;
    agent.pathFailed_ = false;
    return true;
}

void NavigationWorld::ClearPath(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->resetMoveTarget(agent.crowdIndex_);
}

bool NavigationWorld::WarpAgent(NavMeshAgent& agent, const Vec3& where) {
    const std::string who = "NavMeshAgent '" + agent.gameObject().name + "': Warp failed: ";
    if (!crowd_) {
        Write(LogLevel::Error, who + "no navigation mesh has been built.");
        return false;
    }
    dtPolyRef ref = 0;
    Vec3 nearest;
    if (!FindNearest(where, settings_.placementSearchRadius, &ref, &nearest)) {
        Write(LogLevel::Error, who + "no navigation mesh within " +
                                   std::to_string(settings_.placementSearchRadius) + " m of " +
                                   Describe(where) + ".");
        return false;
    }
    if (agent.crowdIndex_ < 0) {
        agent.transform().SetPosition(nearest);
        return Place(agent, nearest);
    }
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    const float pos[3] = {nearest.x, nearest.y, nearest.z};
    ag->corridor.reset(ref, pos);
    ag->boundary.reset();
    dtVcopy(ag->npos, pos);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->disp, 0, 0, 0);
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->topologyOptTime = 0.0f;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    agent.transform().SetPosition(nearest);
    if (agent.hasDestination_ && !agent.pathFailed_) {
        // The corridor is gone, so this is a new search even though the destination is not.
        agent.hasDestination_ = false;
        if (!RequestDestination(agent, agent.destination_)) {
            agent.hasDestination_ = true;
            agent.pathFailed_ = true;
        }
    } else {
        crowd_->resetMoveTarget(agent.crowdIndex_);
    }
    return true;
}

Vec3 NavigationWorld::AgentVelocity(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    return ToVec3(ag->vel);
}

bool NavigationWorld::AgentPathPending(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    return !agent.pathFailed_ && IsPending(*ag) && !ag->targetReplan;
}

bool NavigationWorld::AgentHasPath(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    return !agent.pathFailed_ && FollowsPath(*ag);
}

NavPathStatus NavigationWorld::AgentPathStatus(const NavMeshAgent& agent) const {
    if (!AgentHasPath(agent)) return NavPathStatus::PathInvalid;
    return IsPartial(*crowd_->getAgent(agent.crowdIndex_)) ? NavPathStatus::PathPartial
                                                           : NavPathStatus::PathComplete;
}

float NavigationWorld::AgentRemainingDistance(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (agent.pathFailed_) return INFINITY;
    // Nothing is known of the path yet but where it has to go.
    if (IsPending(*ag) && !ag->targetReplan)
        return glm::distance(ToVec3(ag->npos), agent.destination_);
    if (!FollowsPath(*ag)) return INFINITY;
    CorridorLength* memo = nullptr;
    if (!libraryStep_ && ag->active) {
        const auto slot = static_cast<std::size_t>(agent.crowdIndex_);
        if (lengthMemo_.size() <= slot) lengthMemo_.resize(slot + 1);
        memo = &lengthMemo_[slot];
    }
    bool found = false;
    float d = 0.0f;
    if (memo && memo->key.Matches(ag->corridor)) {
        found = memo->found;
        d = memo->length;
        ++lengthMemoHits_;
    } else {
        std::vector<Vec3>& corners = cornerScratch_;
        found = CorridorCorners(agent, corners);
        if (found) {
            for (std::size_t i = 1; i < corners.size(); ++i)
                d += glm::distance(corners[i - 1], corners[i]);
        }
        if (memo) {
            memo->key.Take(ag->corridor);
            memo->found = found;
            memo->length = d;
        }
    }
    if (!found) d = dtVdist(ag->npos, ag->corridor.getTarget());
    // A path that stops short still has the gap to the destination left.
    if (IsPartial(*ag)) d += glm::distance(ToVec3(ag->corridor.getTarget()), agent.destination_);
    return d;
}

bool NavigationWorld::AgentRemainingBelow(const NavMeshAgent& agent, float limit) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (!agent.pathFailed_ && FollowsPath(*ag) && !(IsPending(*ag) && !ag->targetReplan)) {
        // The path from where the agent stands to the corridor's end is never shorter than the
        // straight line between them; the margin covers the rounding of summing its legs.
        const float* end = ag->corridor.getTarget();
        float line = std::min(dtVdist(ag->corridor.getPos(), end), dtVdist(ag->npos, end));
        if (IsPartial(*ag)) line += glm::distance(ToVec3(end), agent.destination_);
        if (line > limit + kBelowMargin + line * 1e-4f) return false;
    }
    return AgentRemainingDistance(agent) < limit;
}

void NavigationWorld::SyncParameters(NavMeshAgent& agent) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    const AgentNumbers n = Numbers(agent, agent.badFieldsWarned_);
    dtCrowdAgentParams params = CrowdParams(n, settings_, largeCrowd_, &agent);
    float maxSpeed = agent.stopped_ ? 0.0f : n.speed;
    bool avoid = true;
    if (maxSpeed > 0.0f && agent.hasDestination_ && !agent.pathFailed_ && FollowsPath(*ag)) {
        bool endSeen = false;
        const float d = PathEndDistance(*ag, endSeen);
        const float stop = StopShort(*ag, n.stoppingDistance);
        // Separation would hold an agent off a destination next to someone standing there
        // (a queue spot, a desk); it fades out over the last metres.
        if (endSeen)
            params.separationWeight *= std::clamp((d - stop) / kSeparationFade, 0.0f, 1.0f);
        if (endSeen && d <= std::max(stop, kArrival)) {
            maxSpeed = 0.0f;
        } else if (agent.autoBraking) {
            // Fast enough to stop at the stopping distance with the agent's acceleration.
            const float room = std::max(0.0f, d - stop);
            const float braking =
                std::max(std::sqrt(2.0f * n.acceleration * room), kMinApproachSpeed);
            const float wanted = std::min(maxSpeed, braking);
            maxSpeed = wanted;
            // The crowd would ease in on top of that over its last radii; undo its easing so the
            // braking above is the one that holds. Avoidance is left out for that last stretch,
            // where the inflated top speed would spread its samples.
            const float slowDown = n.radius * kCrowdSlowDownRadii;
            if (endSeen && d < slowDown) {
                maxSpeed = wanted * slowDown / std::max(d, slowDown * 0.05f);
                avoid = false;
            }
        }
    }
    params.maxSpeed = maxSpeed;
    if (!avoid || maxSpeed <= 0.0f)
        params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavigationWorld::SettleArrival(NavMeshAgent& agent) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    if (agent.stopped_ || !agent.hasDestination_ || agent.pathFailed_ || !FollowsPath(*ag)) return;
    const float stop = StopShort(
        *ag, std::isfinite(agent.stoppingDistance) ? std::max(agent.stoppingDistance, 0.0f) : 0.0f);
    if (stop >= kArrival) return;
    bool endSeen = false;
    const float d = PathEndDistance(*ag, endSeen);
    if (!endSeen || d > kArrival || d <= stop) return;
    // Close enough that nobody sees the step; now the remaining distance is honestly 0.
    if (ag->corridor.movePosition(ag->corridor.getTarget(), query_.get(), crowd_->getFilter(0))) {
        dtVcopy(ag->npos, ag->corridor.getPos());
        dtVset(ag->vel, 0, 0, 0);
    }
}

void NavigationWorld::NoticeFailure(NavMeshAgent& agent) {
    if (!agent.hasDestination_ || agent.pathFailed_) return;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
        ag->targetState != DT_CROWDAGENT_TARGET_NONE)
        return;
    agent.pathFailed_ = true;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    Write(LogLevel::Warning, "NavMeshAgent '" + agent.gameObject().name + "': no path to " +
                                 Describe(agent.destination_) + "; it stays where it is.");
}

void NavigationWorld::FollowAgent(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    Transform& t = agent.transform();
    t.SetPosition(ToVec3(ag->npos));
    if (!agent.updateRotation) return;
    const Vec3 flat(ag->vel[0], 0.0f, ag->vel[2]);
    if (glm::length(flat) < kTurnSpeed) return;
    const float turn =
        std::isfinite(agent.angularSpeed) ? std::max(agent.angularSpeed, 0.0f) : 0.0f;
    t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat), turn * dt));
}

void NavigationWorld::Step(float dt) {
    // A frozen clock freezes the crowd too: even its collision pass would move agents.
    if (!crowd_ || !std::isfinite(dt) || dt <= 0.0f) return;
    const int stride = scene_.services().crowdStepFrames;
    if (stride > 1) {
        // Fast-forward: the frames in between only add up their time.
        heldTime_ += dt;
        if (++heldFrames_ < stride) return;
        dt = heldTime_;
        heldTime_ = 0.0f;
        heldFrames_ = 0;
    }
    float maxStep = settings_.maxStep > 0.0f ? settings_.maxStep : dt;
    if (stride > 1) maxStep = std::max(maxStep, settings_.fastForwardMaxStep);
    // The summed frames may come out a rounding above a whole number of steps.
    const float slack = stride > 1 ? 1e-3f : 0.0f;
    const int steps = std::clamp(static_cast<int>(std::ceil(dt / maxStep - slack)), 1, 64);
    const float h = dt / static_cast<float>(steps);
    largeCrowd_ = false;
    if (settings_.largeCrowdAgents > 0) {
        int onMesh = 0;
        for (const NavMeshAgent* a : agents_) onMesh += a->crowdIndex_ >= 0 ? 1 : 0;
        largeCrowd_ = onMesh > settings_.largeCrowdAgents;
    }
    stepper_.SetThreads(scene_.services().crowdThreads);
    for (int s = 0; s < steps; ++s) {
        for (NavMeshAgent* a : agents_) {
            if (a->crowdIndex_ >= 0) SyncParameters(*a);
        }
        if (libraryStep_ || !stepper_.Step(*crowd_, h)) crowd_->update(h, nullptr);
        for (NavMeshAgent* a : agents_) {
            if (a->crowdIndex_ < 0) continue;
            SettleArrival(*a);
            NoticeFailure(*a);
        }
    }
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ >= 0) FollowAgent(*a, dt);
    }
}

}  // namespace vk
