// Taking a seat at a desk: the refusals, the staffed desk's limit popup and the seat itself.
#include <string>

#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/saved_numbers.h"
#include "core/store_purchase.h"
#include "core/task_arrows.h"
#include "customers/interactable.h"
#include "customers/interactable_raycast.h"
#include "customers/interaction_parts.h"
#include "customers/interaction_tasks.h"
#include "customers/investment_pcdata.h"
#include "platform/base/log.h"
#include "platform/core/first_part.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "player/camera_position_changer.h"

namespace vk {

namespace {

// Shared by each refusal notice that taking a seat can raise.
constexpr float kRefusalSeconds = 2.0f;
// Time between sitting down and MoveToPos, which SitDown schedules by name.
constexpr float kMoveToPosDelay = 1.0f;
constexpr int kReceptionLevel = 3;
constexpr int kDepositSeatStep = 5;

}  // namespace

// Picks the test SeatRefused runs. None lets everybody through, LockAndLevel wants an unlocked
// desk and its level, LockOnly ignores the level, StoreKey reads the save, and ReceptionLevel
// compares with kReceptionLevel.
enum class SeatLock { None, LockAndLevel, LockOnly, StoreKey, ReceptionLevel };

// What differs between the desks, so that TakeSeat and SitDown can run one sequence for all of
// them. The view pointer doubles as the identity of the seat: SitDown compares it to choose the
// extras, so two desks sharing a view would also share those.
struct Interactable::Seat {
    bool scanNeeded;
    bool hidesActionButton;
    int staffed;  // the department whose hired desk the seat tests (a Countertype), or kNoStaff
    SeatLock lock;
    void (CameraPositionChanger::*view)();  // the camera view of the seat
    GameObject* TaskArrows::*marker;        // the desk marker, or none
    // False leaves InSitState and the Leave button as they were; the view still changes.
    bool sits;
};

namespace {

// clang-format off
using S = SeatLock;
using V = CameraPositionChanger;
constexpr int kNoStaff = -1;
constexpr int D(Countertype d) { return static_cast<int>(d); }
constexpr bool kScan = true;
constexpr bool kHides = true;
// The op text is the lookup key and has to equal the string passed by the matching method below.
// The compiler does not check this, and a mismatch makes that desk do nothing.
const struct {
    const char* op;
    bool scanNeeded; bool hides; int staffed; SeatLock lock; void (CameraPositionChanger::*view)();
    GameObject* TaskArrows::*marker; bool sits;
} kSeats[] = {
    {"StartBilling",    false, false, D(Countertype::Deposit), S::None,           &V::MoveToBillingPostion,     &TaskArrows::CustomerCube_Deposit, true},
    {"WithDrawDeskk",   kScan, kHides, D(Countertype::WithDraw),S::LockAndLevel,   &V::MoveWithdrawCamPostion,   nullptr,                true},
    {"LoanDesk",        kScan, kHides, D(Countertype::GiveLoan),S::LockAndLevel,   &V::MoveToLoanPostion,        &TaskArrows::CustomerCube_Loan,    true},
    {"LoanDeskRec",     kScan, kHides, D(Countertype::LoanRecovery), S::LockAndLevel,  &V::MoveToLoanRecPostion,     &TaskArrows::CustomerCube_LoanRC,  true},
    {"BillDesk",        kScan, kHides, D(Countertype::BillPay),S::LockAndLevel,   &V::MoveBillCamPostion,       &TaskArrows::CustomerCube_Bill,    true},
    {"InvestmentDesk",  kScan, kHides, kNoStaff,              S::LockOnly,       &V::MoveInvestmentCamPostion, nullptr,                true},
    {"InstallmentDesk", false, false, kNoStaff,               S::StoreKey,       &V::MoveCarLoanCamPostion,    &TaskArrows::CustomerCube_Bill,    true},
    {"Reception",       false, kHides, kNoStaff,              S::ReceptionLevel, &V::MoveRecCamPostion,        nullptr,                false},
};
// clang-format on

Interactable::Seat SeatNamed(std::string_view op) {
    for (const auto& s : kSeats) {
        if (s.op == op) return {s.scanNeeded, s.hides, s.staffed, s.lock, s.view, s.marker, s.sits};
    }
    // An unknown name gives a zeroed seat. Its staffed is then 0, not kNoStaff, so TakeSeat has to
    // test the null view before it reads anything else.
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

// Runs the checks in a fixed order and sits down only when all of them pass. The action button is
// hidden first and is not shown again here on a refusal. A hired desk answers with its own popup
// before any lock is looked at, and the lock is reported before the cash in hand.
void Interactable::TakeSeat(const Seat& seat) {
    if (!seat.view) return;
    if (seat.hidesActionButton) ShowActionButton(false);
    if (seat.scanNeeded && !ScanDone()) return;
    // May be null; DeskHired and SeatRefused each deal with that.
    Counter* k = DeskCounter();
    if (DeskHired(seat.staffed, k)) return;
    if (SeatRefused(seat, k)) return;
    // Any cash in hand blocks every seat, even one that is unlocked.
    if (auto* holder = scene().FindObjectOfType<PlayerObjectHolderManager>(true);
        holder && holder->Money > 0) {
        Notice("Remove Cash From Hand", kRefusalSeconds);
        return;
    }
    // Tested before SitDown, because by the time ReceptionSeated is published the camera has
    // already moved and the joystick is gone.
    if (seat.lock == SeatLock::ReceptionLevel &&
        scene().events().SubscriberCount<ReceptionSeated>() == 0) {
        // The hiring popup is the only way back from the reception view.
        log().Warning("Interactable: no EmployeesManager to hire with at the reception");
        return;
    }
    SitDown(seat);
}

// True when a hired employee holds the desk, which ends the attempt. This is more than a query: it
// also opens the limit popup of that desk.
bool Interactable::DeskHired(int department, Counter* k) const {
    if (department == kNoStaff) return false;
    // The hiring registry's desk, or this desk's own counter while there is no registry.
    Counter* staffed = k;
    GameObject* desk = nullptr;
    bool registry = false;
    // The question carries pointers to the two locals, so a subscriber has to write its answer
    // before Publish returns. A registry that answers without a desk leaves this desk's own
    // counter in use.
    scene().events().Publish(HiredDeskAsked{department, &desk, &registry});
    if (registry && desk) staffed = desk->GetComponent<Counter>();
    if (!staffed || !staffed->Hired) return false;
    staffed->Show_limitIncrease_when_hired();
    return true;
}

// True means the seat is refused. In most cases the player has been shown why; a missing desk is
// only logged or passed over silently.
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
            // With UnlockAtLevel 4, a locked desk at level 4 offers the unlock popup, while at
            // level 3 only the notice appears. An unlocked desk at level 3 is refused as well,
            // since the level counts on its own.
            if (locked && level >= k->UnlockAtLevel) {
                Show(k->CounterUnlockPopup, true);
                // The guidance to the withdraw desk ends once its popup is up, although nobody
                // sits yet; false keeps the tag that only a real seat clears.
                if (seat.staffed == D(Countertype::WithDraw)) WithdrawSeatExtras(false);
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
            // Here the desk is either missing, which refuses, or present and unlocked, which
            // accepts.
            return !k;
        case SeatLock::StoreKey:
            // Without a save store the showroom counts as not bought.
            if (!services().store || services().store->LoadInt("StoreKey") != 1) {
                Notice("Unlock Car Showroom", kRefusalSeconds);
                return true;
            }
            return false;
        case SeatLock::ReceptionLevel:
            if (Level() < kReceptionLevel) {
                // The popup is optional; the text notice takes its place when none is assigned.
                if (Reception_lock_popup) {
                    Show(Reception_lock_popup, true);
                } else {
                    Notice("Unlock At Level " + std::to_string(kReceptionLevel), kRefusalSeconds);
                }
                return true;
            }
            return false;
    }
    // Reached only with a value outside the enum, which is refused.
    return true;
}

// Expects every refusal to have been tested by TakeSeat. The steps shared by all desks come first,
// then the extras of the one whose view was chosen. Without a GameManager nothing is changed.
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
    // Has to come before the extras: DepositSeatExtras may hide Leave again during onboarding, and
    // a later SetActive(true) would undo that.
    if (seat.sits && gm->Leave) {
        gm->Leave->interactable = true;
        gm->Leave->gameObject().SetActive(true);
    }
    Show(gm->DOT, false);
    // Scheduled for every seat; MoveToPos itself decides whether there is a panel to open.
    Invoke("MoveToPos", kMoveToPosDelay);

    const auto view = seat.view;
    if (view == &V::MoveToBillingPostion) DepositSeatExtras();
    if (view == &V::MoveWithdrawCamPostion) WithdrawSeatExtras(true);
    if (view == &V::MoveInvestmentCamPostion) {
        Show(gm->panels.Investment_counter_amount, true);
        if (Counter* k = DeskCounter()) Show(k->DisablePCArrow, false);
        // The saved total may have moved since the pool was loaded, so it is read again before
        // being shown. Without a store the number in memory stays, and the text is refreshed
        // either way.
        if (services().store) {
            if (auto* pool = FirstPart<investment_pcdata>(scene()))
                pool->Investment = LoadSavedInt(*this, "AllInvestments", 0);
        }
        if (auto* pool = FirstPart<investment_pcdata>(scene())) pool->UpdateInvestmentText();
    }
    if (view == &V::MoveCarLoanCamPostion)
        WritePart(scene(), "ShowroomManager", "CarLoanDealing", Value(true));
    if (view == &V::MoveRecCamPostion) {
        // TakeSeat has made sure that somebody is subscribed.
        scene().events().Publish(ReceptionSeated{});
        GameManager::SetIndicator(gm->ReceptionTable, false);
        ShowArrow(&TaskArrows::ReceptionPc_Arrow, false);
        SetTag(gm->ReceptionTargetCUbe, "Untagged");
    }
}

// Uses the GameManager unchecked, as SitDown has already returned when there is none.
void Interactable::DepositSeatExtras() {
    GameManager* gm = Manager();
    gm->Deposit = true;
    GameManager::SetIndicator(gm->DepositDesk, false);
    ShowArrow(&TaskArrows::DepositPc_Arrow, false);
    // Only at this onboarding step is Leave taken away, so the player stays to serve customers.
    // The size test guards index 1, which needs at least two entries.
    if (OnboardingStep() == kDepositSeatStep) {
        if (gm->DepositThings.size() > 1) SetTag(gm->DepositThings[1], "Untagged");
        SetTaskText("Deal With Customers");
        if (gm->Leave) gm->Leave->gameObject().SetActive(false);
        Tracker()->NextOnboarding();
    }
    // Runs while the saved AgainDeal is 0 and then stores 1, so later seats skip it.
    if (SaveStore* store = services().store; store && store->LoadInt("AgainDeal") == 0) {
        ShowArrow(&TaskArrows::D_Cash_Arrow, false);
        SetTaskText("Deal With Customers");
        store->StoreInt("AgainDeal", 1);
    }
}

// Called with true from SitDown and with false from SeatRefused. The second path has not looked
// for a GameManager, hence the test here.
void Interactable::WithdrawSeatExtras(bool seated) {
    GameManager* gm = Manager();
    if (!gm) return;
    GameManager::SetIndicator(gm->WithdrawDesk, false);
    ShowArrow(&TaskArrows::WithdrawPc_Arrow, false);
    if (seated && !gm->WithdrawThings.empty()) SetTag(gm->WithdrawThings[0], "Untagged");
}

// Runs after the delay, so gm->Reception is read as it stands then, not as it was on sitting down.
void Interactable::MoveToPos() {
    GameManager* gm = Manager();
    if (gm && gm->Reception) Show(gm->panels.HirePanel, true);
}

// Only the billing row asks for the button to be hidden after the task. The other seats leave that
// to their hides flag in kSeats, which TakeSeat applies up front.
void Interactable::RegisterDeskTasks() {
    InteractionTasks& tasks = InteractionTasks::Get();
    tasks.Register(
        task::Billing,
        [](Interactable& i) {
            // The StartBilling seat has no scanNeeded, so the scan is tested here; calling
            // StartBilling directly goes without it.
            if (i.ScanDone()) i.StartBilling();
        },
        true);
    tasks.Register(
        task::LoanDesk, [](Interactable& i) { i.LoanDesk(); }, false);
    tasks.Register(
        task::LoanRecDesk, [](Interactable& i) { i.LoanDeskRec(); }, false);
    tasks.Register(
        task::WithdrawDesk, [](Interactable& i) { i.WithDrawDeskk(); }, false);
    tasks.Register(
        task::BillDesk, [](Interactable& i) { i.BillDesk(); }, false);
    tasks.Register(
        task::Reception, [](Interactable& i) { i.Reception(); }, false);
    tasks.Register(
        task::CarLoanDesk, [](Interactable& i) { i.InstallmentDesk(); }, false);
    tasks.Register(
        task::InvestmentDesk, [](Interactable& i) { i.InvestmentDesk(); }, false);
    tasks.Register(
        task::UnblockCounter,
        [](Interactable& i) {
            // A point without a counter does nothing.
            if (Counter* k = i.DeskCounter()) k->ShowUnBlockpopup();
        },
        false);
}

}  // namespace vk
