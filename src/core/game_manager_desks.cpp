#include "core/bank_info.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/optional_parts.h"
#include "core/score_manager.h"
#include "core/store_purchase.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"

namespace vk {

namespace {

constexpr int kTicketPrice = 100;
constexpr int kTicketLevelPoints = 100;

bool ReadFlag(Scene& scene, std::string_view kind, std::string_view field) {
    const Value v = ReadPart(scene, kind, field);
    if (auto* b = v.Get<bool>()) return *b;
    return false;
}

int ReadInt(Scene& scene, std::string_view kind, std::string_view field, int missing) {
    const Value v = ReadPart(scene, kind, field);
    if (auto* i = v.Get<int>()) return *i;
    return missing;
}

int OnboardingStep(Scene& scene) {
    auto* tracker = scene.Instance<storePurchase>();
    return tracker ? tracker->OnBoardingNumber : -1;
}

}  // namespace

void GameManager::TurnCameraToward(GameObject* target) {
    if (target) CallPart(scene(), "RPGCamera", "RotateToward", {Value(target)});
}

void GameManager::SetLeaveUsable(bool usable, bool markerShown) {
    if (!Leave) return;
    Leave->interactable = usable;
    if (Transform* marker = Leave->gameObject().transform().GetChild(0))
        marker->gameObject().SetActive(markerShown);
}

void GameManager::MoveCamToPick() {
    TurnCameraToward(PartObject(scene(), "TaskArrows", "D_Cash_Target"));
}

void GameManager::OpenDoor() {
    if (!TicketM) return;
    CallPart(scene(), "OpenCloseSignAnimation", "open");
    CallPart(scene(), "CustomerManager", "OpenShop");
    SetIndicator(SignBoard, false);
}

void GameManager::Unlock_Ticket_M() {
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
    ShowPartObject(scene(), "TaskArrows", "TokenM_Arrow", false);
    ShowPartObject(scene(), "TaskArrows", "SignBoard_Arrow", true);
    ShowNotice("Ticket Machine Unlocked", 2.0f);
    CallPart(scene(), "LevelBarHandling", "AddPoints", {Value(kTicketLevelPoints)});

    if (OnboardingStep(scene()) == 2) {
        SetTask("Open The Bank");
        TurnCameraToward(SignBoard);
        scene().Instance<storePurchase>()->NextOnboarding();
    }

    Show(TokenMachine_Unlock, true);
    Show(TokenMachine_lock, false);
    SetKindEnabled(TokenMachine, "Interactable", false);
    SetInteractable(TokenMachine, false);
}

void GameManager::LeaveCounter() {
    InSitState = false;
    CallPart(scene(), "CameraPositionChanger", "LeaveBilling");
    for (const char* panel : {"Interface", "PCScreen_panle", "LoanPc", "ReceptionPc", "BillPc"})
        ShowPartObject(scene(), "PcManager", panel, false);

    Show(Joystick, true);
    Show(DoorScanner, false);
    SetLeaveUsable(false, false);
    ShowPartObject(scene(), "TaskArrows", "LeaveBg", false);
    ShowPartObject(scene(), "TaskArrows", "TapOnAi", false);
    Show(DOT, true);

    auto* tracker = scene().Instance<storePurchase>();
    if (tracker && tracker->OnBoardingNumber == 6) {
        ShowNotice("Pick Cash", 0.0f);
        ShowPartObject(scene(), "TaskArrows", "D_Cash_Arrow", true);
        ShowPartObject(scene(), "TaskArrows", "D_Cash_Target", true);
        SetInteractable(DepositTray, true);
        Invoke("MoveCamToPick", 0.1f);
        tracker->NextOnboarding();
    }

    if (ReadInt(scene(), "LevelBarHandling", "currentLevel", 0) == 3 &&
        ReadFlag(scene(), "PlayerObjectHolderManager", "PickCashForAtm")) {
        SetTask("Pick Cash Bundles From Vault");
        if (!VaultThings.empty()) Show(VaultThings[0], true);
        ShowPartObject(scene(), "TaskArrows", "WithdrawPc_Arrow", false);
        SetIndicator(WithdrawDesk, false);
        if (tracker) TurnCameraToward(tracker->VaultDoor1);
    }

    if (ReadFlag(scene(), "LevelBarHandling", "movetoWithdrawDesk")) {
        TurnCameraToward(WithdrawDesk);
        WritePart(scene(), "LevelBarHandling", "movetoWithdrawDesk", Value(false));
    }

    WritePart(scene(), "ShowroomManager", "CarLoanDealing", Value(false));
    Show(Investment_counter_amount, false);
}

void GameManager::HireFirst() {
    Show(HirePanel_Panel, true);
    SetTask("Hire Cashier From Reception");
    SetIndicator(ReceptionTable, true);
    ShowPartObject(scene(), "TaskArrows", "ReceptionPc_Arrow", true);
    Show(GroundArrows, true);
}

void GameManager::UnlockCashWithdraw_OnBoard() {
    if (Leave) Leave->gameObject().SetActive(true);
    SetLeaveUsable(true, true);
    ShowPartObject(scene(), "TaskArrows", "LeaveBg", true);
    ShowNotice("Leave Counter", 3.0f);
}

void GameManager::Unlock_Atm_Onboard() {
    if (!services().store || services().store->LoadInt("Atm_Unlock") != 0) return;
    if (Leave) Leave->gameObject().SetActive(true);
    SetLeaveUsable(true, true);
    ShowPartObject(scene(), "TaskArrows", "LeaveBg", true);
    services().store->StoreInt("Atm_Unlock", 1);
}

}  // namespace vk
