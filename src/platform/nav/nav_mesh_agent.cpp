/*
 * Passes an agent's queries and orders on to the navigation world, which holds the crowd and the
 * paths. The component answers by itself only when it lacks a destination or a place in the crowd.
 * Enabling registers it with the scene's world; disabling or destroying it unregisters it.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/nav/navigation_world.h"

namespace vk {
namespace {

void Refuse(const NavMeshAgent& agent, const char* what) {
    if (Log* log = agent.scene().services().log) {
        log->Error("NavMeshAgent '" + agent.gameObject().name + "': " + what +
                   " needs an enabled agent on an active object; this one is disabled.");
    }
}

}  // namespace

Vec3 NavMeshAgent::velocity() const {
    return isOnNavMesh() ? world_->AgentVelocity(*this) : Vec3(0.0f);
}

// The missing destination is tested first, so an idle agent reads 0 even off the mesh.
float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    if (!isOnNavMesh()) return INFINITY;
    return world_->AgentRemainingDistance(*this);
}

bool NavMeshAgent::RemainingDistanceBelow(float limit) const {
    // Without a destination this compares 0 with the limit; off the mesh it compares infinity,
    // which is below no limit.
    if (!hasDestination_ || !isOnNavMesh()) return remainingDistance() < limit;
    return world_->AgentRemainingBelow(*this, limit);
}

bool NavMeshAgent::pathPending() const {
    return isOnNavMesh() && hasDestination_ && world_->AgentPathPending(*this);
}

bool NavMeshAgent::hasPath() const {
    return isOnNavMesh() && hasDestination_ && world_->AgentHasPath(*this);
}

NavPathStatus NavMeshAgent::pathStatus() const {
    if (!isOnNavMesh() || !hasDestination_) return NavPathStatus::PathInvalid;
    return world_->AgentPathStatus(*this);
}

Vec3 NavMeshAgent::destination() const {
    return hasDestination_ ? destination_ : transform().position();
}

// Being off the mesh is not refused here: an enabled agent with a world goes on to
// RequestDestination.
bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!isActiveAndEnabled() || !world_) {
        Refuse(*this, "SetDestination");
        return false;
    }
    return world_->RequestDestination(*this, target);
}

// The flags are cleared even with no world to tell.
void NavMeshAgent::ResetPath() {
    if (world_) world_->ClearPath(*this);
    hasDestination_ = false;
    pathFailed_ = false;
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!isActiveAndEnabled() || !world_) {
        Refuse(*this, "Warp");
        return false;
    }
    return world_->WarpAgent(*this, position);
}

void NavMeshAgent::OnEnable() {
    scene().System<NavigationWorld>().Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void NavMeshAgent::OnDestroy() {
    if (world_) world_->Unregister(*this);
}

}  // namespace vk
