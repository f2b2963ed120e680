/*
 * Carries out the desk, door and onboarding actions of the GameManager by switching scene objects,
 * arrows and indicators, and by publishing events for the camera, the seat and the door. The
 * onboarding number held by storePurchase decides whether an action also moves the tutorial on.
 * Unlock_Ticket_M sets TicketM, and OpenDoor does nothing until that has happened.
 */
#include "core/bank_info.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/level_bar_handling.h"
#include "core/score_manager.h"
#include "core/store_purchase.h"
#include "core/task_arrows.h"
#include "platform/base/log.h"
#include "platform/core/first_part.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"

namespace vk {

namespace {

constexpr int kTicketPrice = 100;
constexpr int kTicketLevelPoints = 100;

// Whether the carried-cash holder has the player on the way to the ATM.
bool PickingCashForAtm(Scene& scene) {
    // The answer is read right after Publish, so a subscriber has to write through the pointer
    // before Publish returns; no answer counts as no.
    bool wanted = false;
    scene.events().Publish(AtmCashPickAsked{&wanted});
    return wanted;
}

int OnboardingStep(Scene& scene) {
    auto* tracker = scene.Instance<storePurchase>();
    // Without a tracker the result is -1, which matches none of the steps tested here.
    return tracker ? tracker->OnBoardingNumber : -1;
}

}  // namespace

void GameManager::TurnCameraToward(GameObject* target) {
    if (target) scene().events().Publish(CameraTurnWanted{target});
}

// Changes only whether the button can be pressed and whether its marker shows. A hidden button
// stays hidden, so callers that need it visible activate its object themselves.
void GameManager::SetLeaveUsable(bool usable, bool markerShown) {
    if (!Leave) return;
    Leave->interactable = usable;
    if (Transform* marker = Leave->gameObject().transform().GetChild(0))
        marker->gameObject().SetActive(markerShown);
}

void GameManager::MoveCamToPick() {
    TurnCameraToward(TaskArrow(scene(), &TaskArrows::D_Cash_Target));
}

void GameManager::OpenDoor() {
    if (!TicketM) return;
    scene().events().Publish(BankOpenWanted{});
    SetIndicator(SignBoard, false);
}

void GameManager::Unlock_Ticket_M() {
    // A second call ends here, so the price, the level points and the tutorial step are applied
    // once.
    if (TicketM) return;
    if (Check) {
        // Refused while the bank still waits for its cleaning: say so rather than do nothing.
        ShowNotice("Clean The Bank First", 2.0f);
        return;
    }

    // The price is not tested: with too little cash nothing is taken and the machine opens.
    if (auto* score = scene().Instance<ScoreManager>()) score->Subpoint(kTicketPrice);
    if (auto* ledger = scene().Instance<BankInfo>()) ledger->AddUsedcash(kTicketPrice);
    if (services().store) services().store->StoreInt("Ticket", 1);
    TicketM = true;
    Show(Ticket_Panel, false);
    SetIndicator(TokenMachine, false);
    SetIndicator(SignBoard, true);
    ShowTaskArrow(scene(), &TaskArrows::TokenM_Arrow, false);
    ShowTaskArrow(scene(), &TaskArrows::SignBoard_Arrow, true);
    ShowNotice("Ticket Machine Unlocked", 2.0f);
    if (auto* bar = FirstPart<LevelBarHandling>(scene())) bar->AddPoints(kTicketLevelPoints);

    // The tutorial moves on only from step 2; a player who is at another step gets the machine
    // without skipping a step.
    if (OnboardingStep(scene()) == 2) {
        SetTask("Open The Bank");
        TurnCameraToward(SignBoard);
        // The tracker cannot be null here: a missing one would have given step -1, not 2.
        scene().Instance<storePurchase>()->NextOnboarding();
    }

    Show(TokenMachine_Unlock, true);
    Show(TokenMachine_lock, false);
    scene().events().Publish(InteractionPointsOff{TokenMachine});
    // Off the look ray's layer, the unlocked machine is no longer a target for the player.
    SetInteractable(TokenMachine, false);
}

void GameManager::LeaveCounter() {
    // Cleared before the event goes out, so a subscriber that reads it already finds the player
    // standing.
    InSitState = false;
    // The camera follows the player again and the terminal closes its screens.
    scene().events().Publish(SeatLeft{});

    Show(Joystick, true);
    Show(DoorScanner, false);
    SetLeaveUsable(false, false);
    ShowTaskArrow(scene(), &TaskArrows::LeaveBg, false);
    ShowTaskArrow(scene(), &TaskArrows::TapOnAi, false);
    Show(DOT, true);

    auto* tracker = scene().Instance<storePurchase>();
    if (tracker && tracker->OnBoardingNumber == 6) {
        // Zero seconds starts no clearing timer, so the text stays until something else replaces
        // or clears it.
        ShowNotice("Pick Cash", 0.0f);
        ShowTaskArrow(scene(), &TaskArrows::D_Cash_Arrow, true);
        ShowTaskArrow(scene(), &TaskArrows::D_Cash_Target, true);
        SetInteractable(DepositTray, true);
        // The method is given by name, so renaming MoveCamToPick means changing this string too.
        Invoke("MoveCamToPick", 0.1f);
        tracker->NextOnboarding();
    }

    LevelBarHandling* bar = FirstPart<LevelBarHandling>(scene());
    // The order of the tests matters: the event asking about the cash is published only at level
    // 3.
    if (bar && bar->currentLevel == 3 && PickingCashForAtm(scene())) {
        SetTask("Pick Cash Bundles From Vault");
        if (!VaultThings.empty()) Show(VaultThings[0], true);
        ShowTaskArrow(scene(), &TaskArrows::WithdrawPc_Arrow, false);
        SetIndicator(WithdrawDesk, false);
        if (tracker) TurnCameraToward(tracker->VaultDoor1);
    }

    if (bar && bar->movetoWithdrawDesk) {
        TurnCameraToward(WithdrawDesk);
        // ApplyLevelRow sets this flag when it unlocks level 2. Clearing it here makes the camera
        // turn to the desk on the next leave only.
        bar->movetoWithdrawDesk = false;
    }

    WritePart(scene(), "ShowroomManager", "CarLoanDealing", Value(false));
    Show(panels.Investment_counter_amount, false);
}

void GameManager::HireFirst() {
    Show(panels.HirePanel_Panel, true);
    SetTask("Hire Cashier From Reception");
    SetIndicator(ReceptionTable, true);
    ShowTaskArrow(scene(), &TaskArrows::ReceptionPc_Arrow, true);
    Show(GroundArrows, true);
}

void GameManager::UnlockCashWithdraw_OnBoard() {
    if (Leave) Leave->gameObject().SetActive(true);
    SetLeaveUsable(true, true);
    ShowTaskArrow(scene(), &TaskArrows::LeaveBg, true);
    ShowNotice("Leave Counter", 3.0f);
}

void GameManager::Unlock_Atm_Onboard() {
    // The saved key lets this run once per save. Without a store the key cannot be read, so
    // nothing happens.
    if (!services().store || services().store->LoadInt("Atm_Unlock") != 0) return;
    if (Leave) Leave->gameObject().SetActive(true);
    SetLeaveUsable(true, true);
    ShowTaskArrow(scene(), &TaskArrows::LeaveBg, true);
    services().store->StoreInt("Atm_Unlock", 1);
}

}  // namespace vk
