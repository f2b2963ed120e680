/*
 * Moves the cleaner around its waypoints as a small loop. GotoNextPoint sends the agent off and
 * sets patrolling_, Update notices the arrival and starts a timed pause, and AfterCleaning removes
 * the trash and calls GotoNextPoint again.
 */
#include "staff/cleaner_ai.h"

#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "staff/trash_manager.h"

namespace vk {

void CleanerAI::Start() {
    agent_ = GetComponent<NavMeshAgent>();
    if (agent_) agent_->autoBraking = false;
    animator_ = GetComponent<Animator>();
    GotoNextPoint();
}

void CleanerAI::GotoNextPoint() {
    if (waypoints.empty() || !agent_) return;
    const auto count = static_cast<int>(waypoints.size());
    // Wraps any index into range, negative ones too. With 3 points, -1 gives -1, then 2, then 2; 5
    // gives 2.
    destPoint = ((destPoint % count) + count) % count;
    GameObject* point = waypoints[static_cast<std::size_t>(destPoint)];
    if (!point) return;
    // Undoes the stop that Update made on arrival.
    agent_->SetIsStopped(false);
    if (animator_) {
        animator_->SetBool("clean", false);
        animator_->SetBool("walk", true);
    }
    agent_->SetDestination(point->transform().position());
    patrolling_ = true;
}

void CleanerAI::Update() {
    if (!patrolling_ || !agent_ || agent_->pathPending()) return;
    if (!agent_->RemainingDistanceBelow(kArrival)) return;
    agent_->SetIsStopped(true);
    // Cleared at once so that later frames of the pause do not schedule AfterCleaning again.
    patrolling_ = false;
    destPoint = (destPoint + 1) % static_cast<int>(waypoints.size());
    if (animator_) {
        animator_->SetBool("clean", true);
        animator_->SetBool("walk", false);
    }
    Invoke([this] { AfterCleaning(); }, kCleanSeconds, "AfterCleaning");
}

void CleanerAI::AfterCleaning() {
    if (auto* trash = scene().Instance<TrashManager>()) trash->removeTrash();
    GotoNextPoint();
}

void CleanerAI::Reflect(TypeBuilder<CleanerAI>& t) {
    t.field("waypoints", &CleanerAI::waypoints)
        .field("destPoint", &CleanerAI::destPoint)
        .readonly("patrolling", [](const CleanerAI& c) { return c.patrolling(); })
        .op("GotoNextPoint", &CleanerAI::GotoNextPoint);
}

}  // namespace vk
