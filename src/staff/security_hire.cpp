/*
 * Holds three small parts that share no state: a trigger that shows and hides a popup, a button
 * that responds to the player's coins, and a guard that runs out to one point and back to another.
 * The guard's trip begins with startPatrol; Update then advances it through num and ends it by
 * clearing isPatroling.
 */
#include "staff/security_hire.h"

#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/score_manager.h"
#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "staff/staff_parts.h"

namespace vk {

void HireSecurity::OnTriggerEnter(GameObject& other) {
    if (other.CompareTag("Player")) Show(Popup, true);
}

void HireSecurity::OnTriggerExit(GameObject& other) {
    if (other.CompareTag("Player")) Show(Popup, false);
}

void HireSecurity::Reflect(TypeBuilder<HireSecurity>& t) {
    t.field("Popup", &HireSecurity::Popup);
}

void OpenSecurityPurchasePanel::Hire() {
    GameManager* gm = Manager(scene());
    const auto* score = scene().Instance<ScoreManager>();
    if (!gm) return;
    // Exactly 100 coins is enough. Without a score manager the shop opens.
    if (score && score->TotalCoins >= 100.0f) {
        // Hidden first, so that showing it is a fresh activation even if it was still visible.
        Show(gm->panels.confettiParticle, false);
        Show(gm->panels.confettiParticle, true);
    } else {
        gm->openShop();
    }
}

void OpenSecurityPurchasePanel::Reflect(TypeBuilder<OpenSecurityPurchasePanel>& t) {
    t.op("Hire", &OpenSecurityPurchasePanel::Hire);
}

void SecurityAI::Start() {
    agent_ = GetComponent<NavMeshAgent>();
    animator_ = GetComponent<Animator>();
}

void SecurityAI::startPatrol() {
    // Does nothing until Start has found the agent.
    if (!agent_ || !theifPos) return;
    num = 1;
    agent_->SetIsStopped(false);
    agent_->SetDestination(theifPos->transform().position());
    if (animator_) {
        animator_->SetBool("run", true);
        animator_->SetBool("idle", false);
    }
    isPatroling = true;
}

void SecurityAI::Update() {
    // While a path is still being computed, the remaining distance does not yet describe the new
    // destination, so arrival is not judged.
    if (!isPatroling || !agent_ || agent_->pathPending()) return;
    if (!agent_->RemainingDistanceBelow(kArrival)) return;
    // The first arrival turns the guard round and sets num to 2; the next one passes this test and
    // ends the trip.
    if (num != 2) {
        if (standPos) agent_->SetDestination(standPos->transform().position());
        num = 2;
        return;
    }
    isPatroling = false;
    agent_->SetIsStopped(true);
    if (animator_) {
        animator_->SetBool("run", false);
        animator_->SetBool("idle", true);
    }
    if (standPos) transform().SetRotation(standPos->transform().rotation());
}

void SecurityAI::Reflect(TypeBuilder<SecurityAI>& t) {
    t.field("theifPos", &SecurityAI::theifPos)
        .field("standPos", &SecurityAI::standPos)
        .field("isPatroling", &SecurityAI::isPatroling)
        .field("num", &SecurityAI::num)
        .op("startPatrol", &SecurityAI::startPatrol);
}

}  // namespace vk
