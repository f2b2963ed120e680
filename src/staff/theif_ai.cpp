/*
 * Drives one thief from its run in to its end. Start sends it to its desk, Update waits for it to
 * arrive and counts its patience down, and GoBack then picks arrest or theft by the manager's
 * isEmployeHired. After a theft the thief heads for StartPoint and Update destroys it on arrival,
 * while an arrested one stays where it is. OnReachEndWaypoint is a separate way out that takes a
 * share of the coins instead of emptying the drawers.
 */
#include "staff/theif_ai.h"

#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/score_manager.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"
#include "player/rpg_camera.h"
#include "staff/show_target.h"
#include "staff/staff_parts.h"
#include "staff/theif_manager.h"

namespace vk {

void TheifAI::Start() {
    agent_ = GetComponent<NavMeshAgent>();
    animator_ = GetComponent<Animator>();
    if (agent_ && TargetCounter) agent_->SetDestination(TargetCounter->transform().position());
    const auto* manager = scene().Instance<TheifManager>();
    // Under guard the thieves are nobody's to deal with but the squad's.
    if (manager && manager->isEmployeHired) gameObject().layer = GameManager::kDefaultLayer;
    if (animator_) animator_->SetBool("Run", true);
}

void TheifAI::Update() {
    // A pending path counts as not arrived. This matters right after GoBack sets a new
    // destination: the thief still stands at its desk, and a distance left from the old path could
    // have it destroyed there.
    if (!agent_ || agent_->pathPending() || !agent_->RemainingDistanceBelow(kReach)) return;
    // Must come before the gaveUp_ test. A theft sets both flags, so in the other order the thief
    // would reach StartPoint and never be removed.
    if (ReturnBack) {
        scene().Destroy(gameObject());
        return;
    }
    if (gaveUp_) return;
    // The time runs only while the thief is within kReach of its desk, so a long run in costs it
    // nothing. The default gives 200 seconds of arguing.
    WaitBeforeReturning -= deltaTime();
    if (animator_) {
        animator_->SetBool("Argue", true);
        animator_->SetBool("Run", false);
    }
    if (WaitBeforeReturning <= 0.0f) GoBack();
}

void TheifAI::OnDestroy() {
    // Keeps the manager's list free of dead pointers. It also lets robberyUnderWay turn false,
    // since that stays true while the list holds a thief.
    if (auto* manager = scene().Instance<TheifManager>()) manager->Forget(this);
}

void TheifAI::GoBack() {
    if (gaveUp_) return;
    // Set before anything else, so a second call for this thief returns early and neither steals
    // nor announces again. The flag belongs to one thief, so each member of a gang passes through
    // here once.
    gaveUp_ = true;
    auto* manager = scene().Instance<TheifManager>();
    GameManager* gm = Manager(scene());
    // Under guard the thief surrenders on the spot: ReturnBack stays false, so Update does not
    // destroy it, and nothing is stolen.
    if (manager && manager->isEmployeHired) {
        if (animator_) {
            animator_->SetBool("Argue", false);
            animator_->Play("Hands_up");
            animator_->SetBool("sit", true);
        }
        log().Info("Arrested");
        manager->SetAlarm(false);
        Show(manager->Theif_Notification, false);
        return;
    }
    if (animator_) {
        animator_->SetBool("Run", true);
        animator_->Play("HumanoidRun");
    }
    ReturnBack = true;
    if (agent_ && manager && manager->StartPoint)
        agent_->SetDestination(manager->StartPoint->transform().position());
    // Without a manager the destination is unchanged while ReturnBack is already set, so Update
    // removes the thief once it is within reach of its desk.
    if (!manager) return;
    manager->SetAlarm(false);
    Show(manager->Theif_Notification, false);
    Show(manager->alert, false);
    if (gm) Show(gm->TouchControls, true);
    if (auto* follow = scene().Instance<RPGCamera>()) follow->SetEnabled(true);
    manager->StealEverything();
    if (GameObject* station = manager->HiringSecurityCheckPoint) {
        if (auto* marker = station->GetComponent<ShowTarget>()) marker->Show();
        station->SetActive(true);
    }
    if (SaveStore* store = services().store) {
        // TheifManager reads this flag when it starts and in CheckSecurityLock, which is how the
        // hiring station shows again after a restart.
        store->StoreInt("thiefappeared", 1);
        store->Flush();
    }
    Show(manager->Popuphire, true);
    Notice(scene(), "Hire Security Guard", 3.0f);
}

void TheifAI::OnReachEndWaypoint() {
    auto* manager = scene().Instance<TheifManager>();
    if (manager) {
        if (manager->alertSound) manager->alertSound->SetEnabled(false);
        Show(manager->alert, false);
    }
    scene().Destroy(gameObject());
    if (manager) Show(manager->restoreCoins, true);
    auto* score = scene().Instance<ScoreManager>();
    if (!score) return;
    // Three tenths of the coins, with the fraction cut off: 1001 coins lose 300. The same whole
    // number is subtracted, saved and shown.
    const int taken = static_cast<int>(score->TotalCoins * 0.3f);
    score->Subpoint(taken);
    if (SaveStore* store = services().store) store->StoreInt("theifmoney", taken);
    if (manager && manager->coinsText) {
        manager->coinsText->text = std::to_string(taken);
        manager->coinsText->gameObject().SetActive(true);
    }
}

void TheifAI::Reflect(TypeBuilder<TheifAI>& t) {
    t.field("TargetCounter", &TheifAI::TargetCounter)
        .field("ReturnBack", &TheifAI::ReturnBack)
        .field("WaitBeforeReturning", &TheifAI::WaitBeforeReturning)
        .readonly("gaveUp", [](const TheifAI& a) { return a.gaveUp(); })
        .op("GoBack", &TheifAI::GoBack)
        .op("OnReachEndWaypoint", &TheifAI::OnReachEndWaypoint);
}

}  // namespace vk
