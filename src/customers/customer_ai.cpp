/*
 * Takes a customer from its choice of desk, through the token machine and a queue, to its removal.
 * SetItemRacks picks the desk and starts the walk; on arrival Update calls GetToken, which leads
 * through CHeckRackStatus to JoinQueue, where the CustomerManager hands out a spot index. Index
 * and anchor are kept per department, and the queue setters overwrite them as the customer moves
 * up. currentState links the steps: each method leaves the state that Update acts on next. A
 * customer that cannot go on is set to Returning, and ReturnRoutine and Finish then end it.
 */
#include "customers/customer_ai.h"

#include <algorithm>
#include <string>

#include "cash/counter.h"
#include "core/game_manager.h"
#include "customers/customer_manager.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/media/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

constexpr float kToDoTextTime = 5.0f;
constexpr float kReturnPause = 0.5f;
constexpr int kIdlePoses = 4;
constexpr int kPhonePose = 3;

const std::string kRandomIdle = "Randomidle";

}  // namespace

// An animator assigned beforehand wins over the first child's. The pose is drawn once from 0 to 3,
// and the phone is shown only with pose 3, so the prop matches the animation.
void CustomerAI::Awake() {
    agent_ = gameObject().GetComponent<NavMeshAgent>();
    if (!animator) {
        if (Transform* first = transform().GetChild(0)) {
            animator = first->gameObject().GetComponent<Animator>();
        }
    }
    idlePose_ = random().Range(0, kIdlePoses);
    if (animator) animator->SetInteger(kRandomIdle, idlePose_);
    if (cellphone) cellphone->SetActive(idlePose_ == kPhonePose);
}

// Runs however the object is destroyed, not only through Finish, so the manager hears of each loss
// while it exists.
void CustomerAI::OnDestroy() {
    if (CustomerManager* m = Manager()) m->CustomerGone(*this);
}

CustomerManager* CustomerAI::Manager() const {
    return scene().Instance<CustomerManager>();
}

Counter* CustomerAI::DeskCounter() const {
    return ShopingRack ? ShopingRack->GetComponent<Counter>() : nullptr;
}

// Deposit is also the answer when no desk is chosen, so callers that need a real desk must check
// HasDesk first, as GetToken does.
Countertype CustomerAI::Department() const {
    const Counter* c = DeskCounter();
    return c ? c->Department : Countertype::Deposit;
}

// Returns false without an anchor or an agent, or when the agent refuses the destination.
// TurnToDesk switches updateRotation off, so it is switched on again here; otherwise a customer
// moving up the queue would not turn along its path.
bool CustomerAI::WalkTo(GameObject* anchor) {
    if (!anchor || !agent_) return false;
    agent_->updateRotation = true;
    return agent_->SetDestination(anchor->transform().position());
}

// --- Creation and the token machine ---------------------------------------------------

void CustomerAI::SetItemRacks(std::vector<GameObject*> racks) {
    itemRacks = std::move(racks);
    // Only desks of the customer departments can queue anyone.
    std::vector<GameObject*> desks;
    // Null racks and racks without a Counter are dropped here, so the draw below cannot land on
    // one.
    for (GameObject* r : itemRacks) {
        const Counter* c = r ? r->GetComponent<Counter>() : nullptr;
        if (c && IsCustomerDepartment(c->Department)) desks.push_back(r);
    }
    if (desks.empty()) {
        // Nothing to choose from: the customer turns round and goes home.
        log().Warning("CustomerAI " + gameObject().name + ": no desk is open to customers.");
        ShopingRack = nullptr;
        currentState = CustomerState::Returning;
        return;
    }
    // The upper bound is excluded: three desks give an index of 0 to 2. The list must not be empty
    // here, which the return above ensures.
    ShopingRack =
        desks[static_cast<std::size_t>(random().Range(0, static_cast<int>(desks.size())))];
    currentState = CustomerState::GetToken;
    const CustomerManager* m = Manager();
    GameManager* gm = scene().Instance<GameManager>();
    // The manager's own token point comes first; the GameManager's machine is the fallback.
    GameObject* token = m && m->TokenPoint ? m->TokenPoint : (gm ? gm->TokenMachine : nullptr);
    if (!token) {
        log().Warning("CustomerAI " + gameObject().name + ": no token machine to walk to.");
        return;
    }
    WalkTo(token);
}

void CustomerAI::GetToken() {
    CustomerManager* m = Manager();
    // allowCustomers is read on arrival, so a customer already walking when it is switched off
    // still turns back.
    if (!m || !m->allowCustomers || !HasDesk()) {
        currentState = CustomerState::Returning;
        return;
    }
    // Query lasts only within this call: CHeckRackStatus replaces it with Rotation or Returning
    // before it returns.
    currentState = CustomerState::Query;
    CHeckRackStatus();
}

void CustomerAI::CHeckRackStatus() {
    const Countertype department = Department();
    if (IsCustomerDepartment(department)) {
        JoinQueue(department);
    } else {
        currentState = CustomerState::Returning;
    }
}

// This and the five methods after it name the department outright and do not consult the chosen
// desk.
void CustomerAI::DepositCustomerCheck() {
    JoinQueue(Countertype::Deposit);
}
void CustomerAI::WithdrawCustomerCheck() {
    JoinQueue(Countertype::WithDraw);
}
void CustomerAI::LoanCustomerCheck() {
    JoinQueue(Countertype::GiveLoan);
}
void CustomerAI::LoanRecCustomerCheck() {
    JoinQueue(Countertype::LoanRecovery);
}
void CustomerAI::BillCustomerCheck() {
    JoinQueue(Countertype::BillPay);
}
void CustomerAI::InvesetmentCustomerCheck() {
    JoinQueue(Countertype::Investment);
}

// Zero is a valid index; a negative one, also used when there is no manager, means no place was
// given and sends the customer home.
void CustomerAI::JoinQueue(Countertype department) {
    CustomerManager* m = Manager();
    const int index = m ? m->Enqueue(*this, department) : -1;
    if (index < 0) {
        currentState = CustomerState::Returning;
        return;
    }
    StartCoroutine(ClearToDoText(), "ClearToDoText");
    currentState = CustomerState::Rotation;
    // The spot must be stored before the walk, because WalkTo gets its anchor from the slot that
    // SetPoint fills.
    SetPoint(department, index);
    WalkTo(PositionField(department));
    if (Cash) Cash->SetActive(PaysIn(department));
}

// The text is looked up after the five seconds, so whatever it shows by then is what gets cleared.
Routine CustomerAI::ClearToDoText() {
    co_await WaitForSeconds(kToDoTextTime);
    if (ToDoText) ToDoText->text.clear();
}

// --- Spots ------------------------------------------------------------------------------

namespace {
// The index and position accessors all go through this mapping, so a customer's index and anchor
// land in the same slot.
Countertype SlotOf(Countertype department) {
    return IsCustomerDepartment(department) ? department : Countertype::Deposit;
}
}  // namespace

int& CustomerAI::IndexField(Countertype department) {
    return spotIndices[SlotOf(department)];
}

int CustomerAI::IndexField(Countertype department) const {
    return spotIndices[SlotOf(department)];
}

GameObject*& CustomerAI::PositionField(Countertype department) {
    return spotPositions[SlotOf(department)];
}

// Gives null without a manager or spots, or for an index out of range: with five spots, 4 is the
// last valid one. The negative test must precede the cast, which would turn -1 into a huge
// unsigned number.
GameObject* CustomerAI::SpotAnchor(Countertype department, int i) const {
    const CustomerManager* m = Manager();
    const std::vector<GameObject*>* spots = m ? m->SpotsOf(department) : nullptr;
    if (!spots || i < 0 || i >= static_cast<int>(spots->size())) return nullptr;
    return (*spots)[static_cast<std::size_t>(i)];
}

// Records the spot without walking, and stores a null anchor when the index has none.
void CustomerAI::SetPoint(Countertype department, int i) {
    IndexField(department) = i;
    PositionField(department) = SpotAnchor(department, i);
}

// An index without an anchor is ignored, so the customer keeps its old spot and destination.
void CustomerAI::SetPosition(Countertype department, int index) {
    if (!SpotAnchor(department, index)) return;
    SetPoint(department, index);
    WalkTo(PositionField(department));
}

void CustomerAI::SetPositionDeposit(int index) {
    SetPosition(Countertype::Deposit, index);
}
void CustomerAI::SetPositionWithdraw(int index) {
    SetPosition(Countertype::WithDraw, index);
}
void CustomerAI::SetPositionLoan(int index) {
    SetPosition(Countertype::GiveLoan, index);
}
void CustomerAI::SetPositionLoanRec(int index) {
    SetPosition(Countertype::LoanRecovery, index);
}
void CustomerAI::SetPositionBill(int index) {
    SetPosition(Countertype::BillPay, index);
}
void CustomerAI::SetPositionInvestment(int index) {
    SetPosition(Countertype::Investment, index);
}
void CustomerAI::SetPositionInQueue(int index) {
    SetPosition(Department(), index);
}

// This and the five setters after it only record the spot; the SetPosition methods also send the
// customer there.
void CustomerAI::SetBillingPoint(int i) {
    SetPoint(Countertype::Deposit, i);
}
void CustomerAI::SetWithdrawPoint(int i) {
    SetPoint(Countertype::WithDraw, i);
}
void CustomerAI::SetLoanPoint(int i) {
    SetPoint(Countertype::GiveLoan, i);
}
void CustomerAI::SetLoanRecPoint(int i) {
    SetPoint(Countertype::LoanRecovery, i);
}
void CustomerAI::SetBillPoint(int i) {
    SetPoint(Countertype::BillPay, i);
}
void CustomerAI::SetInvestmentPoint(int i) {
    SetPoint(Countertype::Investment, i);
}

// These getters look the anchor up again from the stored index, so they follow the manager's
// current spots and not the anchor saved in spotPositions.
GameObject* CustomerAI::GetBillingPoint() const {
    return SpotAnchor(Countertype::Deposit, IndexField(Countertype::Deposit));
}
GameObject* CustomerAI::GetWithdrawPoint() const {
    return SpotAnchor(Countertype::WithDraw, IndexField(Countertype::WithDraw));
}
GameObject* CustomerAI::GetLoanPoint() const {
    return SpotAnchor(Countertype::GiveLoan, IndexField(Countertype::GiveLoan));
}
GameObject* CustomerAI::GetLoanRecPoint() const {
    return SpotAnchor(Countertype::LoanRecovery, IndexField(Countertype::LoanRecovery));
}
GameObject* CustomerAI::GetBillPoint() const {
    return SpotAnchor(Countertype::BillPay, IndexField(Countertype::BillPay));
}
GameObject* CustomerAI::GetInvestmentPoint() const {
    return SpotAnchor(Countertype::Investment, IndexField(Countertype::Investment));
}

int CustomerAI::SpotIndex() const {
    return IndexField(Department());
}

// --- Leaving ------------------------------------------------------------------------------

GameObject* CustomerAI::GetReturnEndpoint() const {
    const CustomerManager* m = Manager();
    return m ? m->Endpoint : nullptr;
}

// Update starts this once, guarded by returnStarted_. Finished is set half a second after setting
// off, not at the exit; Update holds Finish back until the remaining distance is below
// kArriveDistance.
Routine CustomerAI::ReturnRoutine() {
    co_await WaitForSeconds(kReturnPause);
    if (!WalkTo(GetReturnEndpoint())) {
        log().Warning("CustomerAI " + gameObject().name + ": no way to the exit; it leaves here.");
    }
    co_await WaitForSeconds(kReturnPause);
    currentState = CustomerState::Finished;
}

// The flag makes repeated calls harmless, and ActsOnArrival reads it to stop acting on a customer
// already handed over for destruction.
void CustomerAI::Finish() {
    if (finished_) return;
    finished_ = true;
    scene().Destroy(gameObject());
}

}  // namespace vk
