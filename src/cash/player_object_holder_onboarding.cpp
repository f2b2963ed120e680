// The onboarding steps that carrying cash completes. Each sets up the guidance of the next
// step and advances the tracker; guidance objects a build does not have yet are skipped.

#include "cash/cash_links.h"
#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/level_bar_handling.h"
#include "core/saved_numbers.h"
#include "core/store_purchase.h"
#include "core/task_arrows.h"
#include "platform/core/first_part.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"

namespace vk {

using cash::SetShown;

namespace {

// An index past the end yields nullptr instead of a bad read: with one object in the list, index 1
// fails `1 < 1`. The steps below can therefore ask for entries a shorter list does not hold.
GameObject* Nth(const std::vector<GameObject*>& objects, std::size_t i) {
    return i < objects.size() ? objects[i] : nullptr;
}

// Counts from zero, so index 1 is the second child. A null object or a missing child both come
// back as nullptr.
GameObject* NthChild(GameObject* object, std::size_t i) {
    Transform* child = object ? object->transform().GetChild(i) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

}  // namespace

// Without a tracker the answer is -1 rather than a number read from the tracker.
int PlayerObjectHolderManager::OnboardingStep() const {
    auto* tracker = scene().Instance<storePurchase>();
    return tracker ? tracker->OnBoardingNumber : -1;
}

int PlayerObjectHolderManager::Level() const {
    if (const auto* bar = FirstPart<LevelBarHandling>(scene())) return bar->currentLevel;
    // Until the level bar exists, the level it keeps in the store.
    const SaveStore* store = services().store;
    // The fallback level is 1 both when there is no store at all and when the store has no
    // "CurrentLevel" yet.
    return store ? LoadSavedInt(*this, "CurrentLevel", 1) : 1;
}

// Each step below calls this last, once its own guidance is in place. Without a tracker the step
// still changes its guidance, but no number moves on.
void PlayerObjectHolderManager::AdvanceOnboarding() {
    if (auto* tracker = scene().Instance<storePurchase>()) tracker->NextOnboarding();
}

// Only publishes the wish; whoever listens for the event does the turning. A null target publishes
// nothing, so callers can hand over an optional object unchecked.
void PlayerObjectHolderManager::TurnCameraToward(GameObject* target) {
    if (target) scene().events().Publish(CameraTurnWanted{target});
}

// Trades the guidance for picking up cash for the guidance toward the vault. The game manager and
// the tracker are checked separately, so either half still runs when the other is absent.
void PlayerObjectHolderManager::PickedLastBundle() {
    auto* gm = scene().Instance<GameManager>();
    auto* tracker = scene().Instance<storePurchase>();
    ShowTaskArrow(scene(), &TaskArrows::D_Cash_Arrow, false);
    ShowTaskArrow(scene(), &TaskArrows::D_Cash_Target, false);
    ShowTaskArrow(scene(), &TaskArrows::TapOnPick, false);
    if (gm) {
        // This entry stays shown past the end of this step; DroppedIntoVaultAfterTable is the step
        // here that hides it again.
        SetShown(Nth(gm->VaultThings, 0), true);
        gm->SetTask("Drop Cash At Vault");
        SetShown(gm->PickBtnOB, false);
        gm->Textupdate();
        // The deposit desk is closed while the cash is being carried. DroppedAllAtVault opens it
        // again, so the two calls must stay paired or the desk remains closed.
        GameManager::SetInteractable(gm->DepositDesk, false);
    }
    if (tracker) {
        SetShown(NthChild(tracker->VaultDoor1, 1), true);
        TurnCameraToward(tracker->VaultDoor1);
    }
    AdvanceOnboarding();
}

// Follows PickedLastBundle: the cash is in the vault, so attention moves back to the deposit desk,
// which becomes usable and gets its indicator and arrow.
void PlayerObjectHolderManager::DroppedAllAtVault() {
    auto* gm = scene().Instance<GameManager>();
    auto* tracker = scene().Instance<storePurchase>();
    ShowTaskArrow(scene(), &TaskArrows::DepositPc_Arrow, true);
    if (tracker) TurnCameraToward(tracker->VaultDoor1);
    if (gm) {
        GameManager::SetInteractable(gm->DepositDesk, true);
        GameManager::SetIndicator(gm->DepositDesk, true);
        gm->SetTask("Complete Level 2");
    }
    AdvanceOnboarding();
}

// Opens the withdraw tray as the place to drop the bundles. The tray's indicator and the arrow
// switched on here are both switched off by DroppedBundlesOnWithdrawDesk.
void PlayerObjectHolderManager::PickedBundlesForWithdrawDesk() {
    auto* gm = scene().Instance<GameManager>();
    auto* tracker = scene().Instance<storePurchase>();
    if (gm) {
        gm->SetTask("Drop To Withdraw Desk");
        GameManager::SetInteractable(gm->WithdrawTray, true);
        GameManager::SetIndicator(gm->WithdrawTray, true);
        gm->ShowNotice("Drop To Withdraw Desk", 0.0f);
    }
    ShowTaskArrow(scene(), &TaskArrows::WithdrawCube_Onboard, true);
    if (tracker) TurnCameraToward(tracker->VaultDoor1);
    // The pick-up request is finished, and CashAdded now marks the bundles as picked for the desk
    // until DroppedBundlesOnWithdrawDesk clears it.
    AddcashToWithDraw = false;
    CashAdded = true;
    a = 0;
    AdvanceOnboarding();
}

// Takes down what PickedBundlesForWithdrawDesk put up. The tray's indicator goes off, but the tray
// itself is left interactable.
void PlayerObjectHolderManager::DroppedBundlesOnWithdrawDesk() {
    if (auto* gm = scene().Instance<GameManager>()) {
        gm->SetTask("Complete Level 2");
        GameManager::SetIndicator(gm->WithdrawTray, false);
        SetShown(gm->notices.Unlock_Text_Bg, false);
        // The text is written through its pointer, so it needs its own null check even when the
        // game manager exists.
        if (gm->notices.Unlock_Text) gm->notices.Unlock_Text->text = "Deal The Customer";
    }
    ShowTaskArrow(scene(), &TaskArrows::WithdrawCube_Onboard, false);
    CashAdded = false;
    AdvanceOnboarding();
}

// Takes the counter the bundles came from, because the indicator to switch off sits on that
// counter's object. The indicator then moves on to the ATM, the next place to go.
void PlayerObjectHolderManager::PickedBundlesForAtm(Counter& vault) {
    auto* gm = scene().Instance<GameManager>();
    auto* tracker = scene().Instance<storePurchase>();
    GameManager::SetIndicator(&vault.gameObject(), false);
    if (gm) {
        gm->SetTask("Fill Cash In Atm");
        GameManager::SetInteractable(gm->WithdrawTray, true);
        GameManager::SetIndicator(gm->Atm_Machine, true);
        gm->ShowNotice("Fill Cash In Atm", 0.0f);
    }
    if (tracker) TurnCameraToward(tracker->VaultDoor1);
    // Clears the request for ATM cash, which this pick-up has fulfilled.
    PickCashForAtm = false;
    a = 0;
    AdvanceOnboarding();
}

// Clears the table's indicator and arrow, then turns the camera to the second entry of VaultThings
// rather than to the vault door the earlier steps use. With fewer than two entries the camera is
// left alone.
void PlayerObjectHolderManager::PickedGeneratedCash() {
    auto* gm = scene().Instance<GameManager>();
    if (gm) gm->SetTask("DropCashtoVault");
    if (auto* tracker = scene().Instance<storePurchase>()) {
        GameManager::SetIndicator(tracker->CashPickTable, false);
        SetShown(tracker->CashPickTableArrow, false);
    }
    PickGenerated = false;
    if (gm) TurnCameraToward(Nth(gm->VaultThings, 1));
    AdvanceOnboarding();
}

// Ends the vault guidance by hiding the first VaultThings entry, which PickedLastBundle showed. No
// camera turn is asked for here.
void PlayerObjectHolderManager::DroppedIntoVaultAfterTable() {
    if (auto* gm = scene().Instance<GameManager>()) {
        gm->SetTask("Deal With Customers");
        SetShown(Nth(gm->VaultThings, 0), false);
    }
    AdvanceOnboarding();
}

}  // namespace vk
