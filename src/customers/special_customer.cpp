/*
 * Takes a special customer from arrival to departure through a chain of coroutines. It walks to
 * the sofa, sits and counts down; at zero, or after the popup's offer is accepted, it stands up,
 * walks to the exit and destroys its object. Opening the popup stops the countdown and cancelling
 * starts it again from the time left. The flags isWaiting, offered_, isEngaged and leaving_ decide
 * which calls still count at each stage.
 */
#include "customers/special_customer.h"

#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "cash/countdown_text.h"
#include "core/bank_drawer.h"
#include "core/game_manager_parts.h"
#include "core/money_ledger.h"
#include "core/score_manager.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/ui/text.h"

namespace vk {

void SpecialCustomer::Awake() {
    // An agent that is already set is kept; the lookup only fills an empty field.
    if (!agent) agent = gameObject().GetComponent<NavMeshAgent>();
}

void SpecialCustomer::Start() {
    WalkToSofa();
}

void SpecialCustomer::WalkTo(GameObject* anchor) {
    if (animator) animator->SetBool("isWalking", true);
    if (!anchor || !agent) {
        log().Warning("SpecialCustomer: no way to walk to its " +
                      std::string(anchor ? "anchor" : "missing anchor"));
        return;
    }
    agent->updateRotation = true;
    agent->SetDestination(anchor->transform().position());
}

void SpecialCustomer::ShowCountdown(bool shown) {
    if (!TimerText) return;
    // Switches the text's parent, so whatever else sits under it appears and disappears with the
    // number. A text without a parent is left alone.
    if (Transform* parent = TimerText->gameObject().transform().parent())
        parent->gameObject().SetActive(shown);
}

void SpecialCustomer::WalkToSofa() {
    WalkTo(sofaTarget);
    StartCoroutine(CheckReachedDestination([this] { SitOnSofa(); }), "CheckReachedDestination");
}

// Takes the callback by value, since the coroutine goes on after its caller's temporary is gone.
Routine SpecialCustomer::CheckReachedDestination(std::function<void()> onComplete) {
    while (true) {
        // The distance counts only while the agent is on the nav mesh. There is no time limit, so
        // the check repeats each frame until it holds.
        const bool near =
            agent && agent->isOnNavMesh() &&
            glm::distance(transform().position(), agent->destination()) <= kArriveDistance;
        if (near) break;
        co_await NextFrame();
    }
    onComplete();
}

void SpecialCustomer::SitOnSofa() {
    if (animator) animator->SetBool("isWalking", false);
    // Seated, it leaves the crowd: walkers no longer steer round it.
    if (agent) {
        agent->ResetPath();
        // The agent stays off while seated; LeaveAfterStandUp turns it on again before the walk to
        // the exit.
        agent->SetEnabled(false);
    }
    if (sofaTarget) transform().SetRotation(sofaTarget->transform().rotation());
    if (animator) animator->SetTrigger("sit");
    waitRoutine_ = StartCoroutine(WaitForInteraction(), "WaitForInteraction");
}

Routine SpecialCustomer::WaitForInteraction() {
    isWaiting = true;
    while (true) {
        // The test comes before the subtraction, so leaving begins a frame after time runs out:
        // with 0.01 s left and a frame of 0.02 s, the timer reaches -0.01 and the next pass ends
        // the wait.
        if (timer <= 0.0f) {
            isWaiting = false;
            StandAndLeave();
            co_return;
        }
        if (isEngaged) co_return;
        timer -= deltaTime();
        if (TimerText) TimerText->text = cash::CountdownText(timer);
        ShowCountdown(true);
        co_await NextFrame();
    }
}

void SpecialCustomer::StandAndLeave() {
    // The first call wins; a second one would start another walk to the exit.
    if (leaving_) return;
    leaving_ = true;
    if (animator) animator->SetTrigger("stand");
    StartCoroutine(LeaveAfterStandUp(), "LeaveAfterStandUp");
    ShowCountdown(false);
}

Routine SpecialCustomer::LeaveAfterStandUp() {
    // Gives the stand-up animation its time before the agent starts to move the body.
    co_await WaitForSeconds(kStandUpTime);
    if (agent) agent->SetEnabled(true);
    WalkTo(exitPoint);
    StartCoroutine(CheckReachedDestination([this] { scene().Destroy(gameObject()); }),
                   "CheckReachedDestination");
}

void SpecialCustomer::OnPlayerInteract() {
    // Does nothing before the customer sits, once its time is up or after the offer was taken.
    if (!isWaiting || isEngaged) return;
    // The time left stays as it is while the popup is open.
    StopCoroutine(waitRoutine_);
    offered_ = true;
    Show(popupPanel, true);
}

void SpecialCustomer::PayOffer() {
    BankDrawer* vault = FindVaultDrawer(scene());
    auto* score = scene().Instance<ScoreManager>();
    if (!vault || !score) {
        log().Warning("SpecialCustomer: no vault or currencies for the offer");
        return;
    }
    // A named object, so the scope lasts until the function returns and covers both the deposit
    // and the points.
    const MoneyScope offer(scene(), "Grant", this, kOfferCash, true);
    // Tested before anything is paid, so the vault and the score change together or not at all.
    if (!vault->DrawerCanDeposit(kOfferCash)) {
        // Said plainly rather than reporting cash that never arrived.
        log().Info("SpecialCustomer: the vault cannot take 3000; the offer pays nothing");
        return;
    }
    vault->DrawerDeposit(kOfferCash);
    score->AddPoints(static_cast<float>(kOfferCash));
    log().Info("Player received 3000 cash");
}

void SpecialCustomer::OnPopupWatchVideo() {
    if (!offered_ || isEngaged) return;
    // Cleared before paying, so a second press finds no offer and cannot pay twice.
    offered_ = false;
    PayOffer();
    // The customer counts as engaged and leaves even when PayOffer paid nothing.
    isEngaged = true;
    isWaiting = false;
    Show(popupPanel, false);
    StandAndLeave();
}

void SpecialCustomer::OnPopupCancel() {
    Show(popupPanel, false);
    // Only a countdown the popup stopped goes on; one on its way or leaving has none.
    if (!offered_ || isEngaged || leaving_) return;
    offered_ = false;
    // WaitForInteraction does not reset the timer, so a customer stopped at 12 seconds goes on
    // from 12.
    waitRoutine_ = StartCoroutine(WaitForInteraction(), "WaitForInteraction");
}

void SpecialCustomer::Reflect(TypeBuilder<SpecialCustomer>& t) {
    t.field("sofaTarget", &SpecialCustomer::sofaTarget)
        .field("exitPoint", &SpecialCustomer::exitPoint)
        .field("popupPanel", &SpecialCustomer::popupPanel)
        .field("agent", &SpecialCustomer::agent)
        .field("animator", &SpecialCustomer::animator)
        .field("isWaiting", &SpecialCustomer::isWaiting)
        .field("isEngaged", &SpecialCustomer::isEngaged)
        .field("timer", &SpecialCustomer::timer)
        .field("TimerText", &SpecialCustomer::TimerText)
        .op("WalkToSofa", &SpecialCustomer::WalkToSofa)
        .op("SitOnSofa", &SpecialCustomer::SitOnSofa)
        .op("StandAndLeave", &SpecialCustomer::StandAndLeave)
        .op("OnPlayerInteract", &SpecialCustomer::OnPlayerInteract)
        .op("OnPopupWatchVideo", &SpecialCustomer::OnPopupWatchVideo)
        .op("OnPopupCancel", &SpecialCustomer::OnPopupCancel);
}

}  // namespace vk
