// Taking a seat at a desk: the refusals, the staffed desk's limit popup and the seat itself.
#include <string>

#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/optional_parts.h"
#include "core/saved_numbers.h"
#include "core/store_purchase.h"
#include "customers/interactable.h"
#include "customers/interactable_raycast.h"
#include "customers/interaction_parts.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"

namespace vk {

namespace {

constexpr float kRefusalSeconds = 2.0f;
constexpr float kMoveToPosDelay = 1.0f;
constexpr int kReceptionLevel = 3;
constexpr int kDepositSeatStep = 5;

}  // namespace

enum class SeatLock { None, LockAndLevel, LockOnly, StoreKey, ReceptionLevel };

struct Interactable::Seat {
    bool scanNeeded;
    bool hidesActionButton;
    const char* employeesCounter;  // the EmployeesManager desk of the staffed test, or none
    SeatLock lock;
    const char* view;    // the CameraPositionChanger view
    const char* marker;  // the TaskArrows desk marker, or none
    bool sits;
};

namespace {

// clang-format off
using S = SeatLock;
constexpr bool kScan = true;
constexpr bool kHides = true;
const struct {
    const char* op;
    bool scanNeeded; bool hides; const char* staffed; SeatLock lock; const char* view;
    const char* marker; bool sits;
} kSeats[] = {
    {"StartBilling",    false, false, "DepositCounter",      S::None,           "MoveToBillingPostion",     "CustomerCube_Deposit", true},
    {"WithDrawDeskk",   kScan, kHides, "WithDrawCounter",    S::LockAndLevel,   "MoveWithdrawCamPostion",   nullptr,                true},
    {"LoanDesk",        kScan, kHides, "LoanCounter",        S::LockAndLevel,   "MoveToLoanPostion",        "CustomerCube_Loan",    true},
    {"LoanDeskRec",     kScan, kHides, "LoanRecoveryCounter", S::LockAndLevel,  "MoveToLoanRecPostion",     "CustomerCube_LoanRC",  true},
    {"BillDesk",        kScan, kHides, "BillsCounter",       S::LockAndLevel,   "MoveBillCamPostion",       "CustomerCube_Bill",    true},
    {"InvestmentDesk",  kScan, kHides, nullptr,              S::LockOnly,       "MoveInvestmentCamPostion", nullptr,                true},
    {"InstallmentDesk", false, false, nullptr,               S::StoreKey,       "MoveCarLoanCamPostion",    "CustomerCube_Bill",    true},
    {"Reception",       false, kHides, nullptr,              S::ReceptionLevel, "MoveRecCamPostion",        nullptr,                false},
};
// clang-format on

Interactable::Seat SeatNamed(std::string_view op) {
    for (const auto& s : kSeats) {
        if (s.op == op) return {s.scanNeeded, s.hides, s.staffed, s.lock, s.view, s.marker, s.sits};
    }
    return {};
}

}  // namespace

void Interactable::StartBilling() {
    TakeSeat(SeatNamed("StartBilling"));
}
void Interactable::WithDrawDeskk() {
    TakeSeat(SeatNamed("WithDrawDeskk"));
}
void Interactable::LoanDesk() {
    TakeSeat(SeatNamed("LoanDesk"));
}
void Interactable::LoanDeskRec() {
    TakeSeat(SeatNamed("LoanDeskRec"));
}
void Interactable::BillDesk() {
    TakeSeat(SeatNamed("BillDesk"));
}
void Interactable::InvestmentDesk() {
    TakeSeat(SeatNamed("InvestmentDesk"));
}
void Interactable::InstallmentDesk() {
    TakeSeat(SeatNamed("InstallmentDesk"));
}
void Interactable::Reception() {
    TakeSeat(SeatNamed("Reception"));
}

void Interactable::TakeSeat(const Seat& seat) {
    if (!seat.view) return;
    if (seat.hidesActionButton) ShowActionButton(false);
    if (seat.scanNeeded && !ScanDone()) return;
    Counter* k = DeskCounter();
    if (DeskHired(seat.employeesCounter, k)) return;
    if (SeatRefused(seat, k)) return;
    if (auto* holder = scene().FindObjectOfType<PlayerObjectHolderManager>(true);
        holder && holder->Money > 0) {
        Notice("Remove Cash From Hand", kRefusalSeconds);
        return;
    }
    if (seat.lock == SeatLock::ReceptionLevel && !FindPart(scene(), "EmployeesManager")) {
        // The hiring popup is the only way back from the reception view.
        log().Warning("Interactable: no EmployeesManager to hire with at the reception");
        return;
    }
    SitDown(seat);
}

bool Interactable::DeskHired(const char* employeesCounter, Counter* k) const {
    if (!employeesCounter) return false;
    // The hiring registry's desk, or this desk's own counter while there is no registry.
    Counter* staffed = k;
    if (FindPart(scene(), "EmployeesManager")) {
        GameObject* desk = ReadPartObject(scene(), "EmployeesManager", employeesCounter);
        if (desk) staffed = desk->GetComponent<Counter>();
    }
    if (!staffed || !staffed->Hired) return false;
    staffed->Show_limitIncrease_when_hired();
    return true;
}

bool Interactable::SeatRefused(const Seat& seat, Counter* k) {
    switch (seat.lock) {
        case SeatLock::None:
            return false;
        case SeatLock::LockAndLevel: {
            if (!k) {
                log().Warning("Interactable: the seat " + gameObject().Path() + " has no desk");
                return true;
            }
            const int level = Level();
            const bool locked = k->Islocked();
            if (locked && level >= k->UnlockAtLevel) {
                Show(k->CounterUnlockPopup, true);
                if (seat.employeesCounter == std::string("WithDrawCounter"))
                    WithdrawSeatExtras(false);
            }
            if (level < k->UnlockAtLevel)
                Notice("Unlock At Level " + std::to_string(k->UnlockAtLevel), kRefusalSeconds);
            return locked || level < k->UnlockAtLevel;
        }
        case SeatLock::LockOnly:
            if (k && k->Islocked()) {
                Show(k->CounterUnlockPopup, true);
                return true;
            }
            return !k;
        case SeatLock::StoreKey:
            if (!services().store || services().store->LoadInt("StoreKey") != 1) {
                Notice("Unlock Car Showroom", kRefusalSeconds);
                return true;
            }
            return false;
        case SeatLock::ReceptionLevel:
            if (Level() < kReceptionLevel) {
                if (Reception_lock_popup) {
                    Show(Reception_lock_popup, true);
                } else {
                    Notice("Unlock At Level " + std::to_string(kReceptionLevel), kRefusalSeconds);
                }
                return true;
            }
            return false;
    }
    return true;
}

void Interactable::SitDown(const Seat& seat) {
    GameManager* gm = Manager();
    if (!gm) {
        log().Warning("Interactable: no GameManager to seat the player with");
        return;
    }
    if (seat.sits) gm->InSitState = true;
    gm->onetimepopup = 1;
    gm->onetimepopup_addcash = 1;
    CameraView(seat.view);
    if (seat.marker) ShowArrow(seat.marker, true);
    Show(gm->Joystick, false);
    SetHighlight(&gameObject(), false);
    if (seat.sits && gm->Leave) {
        gm->Leave->interactable = true;
        gm->Leave->gameObject().SetActive(true);
    }
    Show(gm->DOT, false);
    Invoke("MoveToPos", kMoveToPosDelay);

    const std::string view = seat.view;
    if (view == "MoveToBillingPostion") DepositSeatExtras();
    if (view == "MoveWithdrawCamPostion") WithdrawSeatExtras(true);
    if (view == "MoveInvestmentCamPostion") {
        Show(gm->Investment_counter_amount, true);
        if (Counter* k = DeskCounter()) Show(k->DisablePCArrow, false);
        if (services().store) {
            WritePart(scene(), "investment_pcdata", "Investment",
                      Value(LoadSavedInt(*this, "AllInvestments", 0)));
        }
        CallPart(scene(), "investment_pcdata", "UpdateInvestmentText");
    }
    if (view == "MoveCarLoanCamPostion")
        WritePart(scene(), "ShowroomManager", "CarLoanDealing", Value(true));
    if (view == "MoveRecCamPostion") {
        CallPart(scene(), "EmployeesManager", "ShowPopup");
        GameManager::SetIndicator(gm->ReceptionTable, false);
        ShowArrow("ReceptionPc_Arrow", false);
        SetTag(gm->ReceptionTargetCUbe, "Untagged");
    }
}

void Interactable::DepositSeatExtras() {
    GameManager* gm = Manager();
    gm->Deposit = true;
    const Value buttons = ReadPart(scene(), "GameManager", "DepositTrigBtn");
    if (auto* list = buttons.Get<ValueList>()) {
        for (std::size_t i = 0; i < list->size() && i < 2; ++i) {
            if (auto* o = (*list)[i].Get<GameObject*>()) Show(*o, false);
        }
    }
    GameManager::SetIndicator(gm->DepositDesk, false);
    ShowArrow("DepositPc_Arrow", false);
    if (OnboardingStep() == kDepositSeatStep) {
        if (gm->DepositThings.size() > 1) SetTag(gm->DepositThings[1], "Untagged");
        SetTaskText("Deal With Customers");
        if (gm->Leave) gm->Leave->gameObject().SetActive(false);
        Tracker()->NextOnboarding();
    }
    if (SaveStore* store = services().store; store && store->LoadInt("AgainDeal") == 0) {
        ShowArrow("D_Cash_Arrow", false);
        SetTaskText("Deal With Customers");
        store->StoreInt("AgainDeal", 1);
    }
}

void Interactable::WithdrawSeatExtras(bool seated) {
    GameManager* gm = Manager();
    if (!gm) return;
    GameManager::SetIndicator(gm->WithdrawDesk, false);
    ShowArrow("WithdrawPc_Arrow", false);
    if (seated && !gm->WithdrawThings.empty()) SetTag(gm->WithdrawThings[0], "Untagged");
}

void Interactable::MoveToPos() {
    GameManager* gm = Manager();
    if (gm && gm->Reception) Show(gm->HirePanel, true);
}

}  // namespace vk
