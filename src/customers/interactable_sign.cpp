// The open/closed sign: opening the bank to customers, closing it, and the first time's
// guidance toward the entrance scanner.
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/store_purchase.h"
#include "core/timer_and_health_manager.h"
#include "customers/customer_manager.h"
#include "customers/interactable.h"
#include "platform/core/kind_lookup.h"

#include "core/task_arrows.h"
#include "customers/interaction_parts.h"
#include "customers/open_close_sign_animation.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"

namespace vk {

namespace {

// Gap between using the sign and the guidance step in Waittoopen.
constexpr float kWaittoopenDelay = 0.6f;
constexpr float kSignNoticeSeconds = 2.0f;
// Onboarding step that using the sign completes.
constexpr int kSignStep = 3;

}  // namespace

// Ignored until gm->TicketM is set. The end of the day outranks the sign: with the day over, even
// an open sign only brings "Try Next Day" and nothing is closed. A missing day manager counts as a
// day still running and a missing sign as closed, so that combination opens the bank.
void Interactable::storestatusCall() {
    GameManager* gm = Manager();
    if (!gm || !gm->TicketM) return;
    auto* day = scene().Instance<TimerAndHealthManager>();
    auto* sign = scene().Instance<OpenCloseSignAnimation>();
    auto* customers = scene().Instance<CustomerManager>();
    const bool dayEnded = day && day->DayEnd;
    const bool signOpen = sign && sign->BanKOpen;
    if (!dayEnded && !signOpen) {
        if (customers) {
            customers->allowCustomers = true;
            customers->OpenShop_UserFlexibile();
        }
        GameManager::SetIndicator(gm->SignBoard, false);
        gm->ShowNotice("Bank Is Open", 0.0f);
    } else if (dayEnded) {
        gm->ShowNotice("Try Next Day", 0.0f);
    } else {
        if (sign) sign->Close();
        // The sign clears allowCustomers itself; the spawner's own switch says the same.
        if (customers) {
            customers->CloseShop();
            customers->bankopen_already = false;
        }
        gm->ShowNotice("Bank Is Closed", 0.0f);
    }
    // Follows all three outcomes, closing included; Waittoopen decides from the save and the
    // onboarding step whether anything is left to do.
    Invoke("Waittoopen", kWaittoopenDelay);
}

// Two separate gates: the saved Scanner flag for the first-time guidance and the onboarding step
// for the task text. Either can apply without the other.
void Interactable::Waittoopen() {
    GameManager* gm = Manager();
    // Scheduled ahead of the store test, so the text update still comes when nothing can be saved.
    if (gm) Invoke("Textupdate", kSignNoticeSeconds);
    SaveStore* store = services().store;
    if (!gm || !store) return;
    // Happens once per save. The Target tag goes to the first child of the scanner while the first
    // child of the sign loses its own; the flag is stored even if one of these objects is absent.
    if (store->LoadInt("Scanner") == 0) {
        TurnCameraToward(gm->Scanner);
        GameManager::SetIndicator(gm->Scanner, true);
        if (gm->SignBoard) {
            if (Transform* first = gm->SignBoard->transform().GetChild(0))
                SetTag(&first->gameObject(), "Untagged");
        }
        if (gm->Scanner) {
            if (Transform* first = gm->Scanner->transform().GetChild(0))
                SetTag(&first->gameObject(), "Target");
        }
        store->StoreInt("Scanner", 1);
    }
    if (OnboardingStep() == kSignStep) {
        ShowArrow(&TaskArrows::SignBoard_Arrow, false);
        ShowArrow(&TaskArrows::Scanner_Arrow, true);
        SetTaskText("Go To Employee Area");
        // Written only over 0, so any other saved value survives.
        if (store->LoadInt("BankOpen") == 0) store->StoreInt("BankOpen", 1);
        Tracker()->NextOnboarding();
    }
}

}  // namespace vk
