// The scene controls of the spawner and the clearing of all customers for a video.
#include <string>

#include "cash/cash_links.h"
#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/game_manager.h"
#include "core/score_manager.h"
#include "core/task_arrows.h"
#include "core/video_reward.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/pc_manager.h"
#include "platform/base/log.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/video/watch_video.h"

namespace vk {

namespace {

constexpr int kClearReward = 2500;
constexpr const char* kTapKey = "TAP";
constexpr const char* kClearPlacement = "ClearAllCustomers_Reward";

}  // namespace

void CustomerManager::Drop_D() {
    // The hint needs a waiting deposit customer, the GameManager's Deposit flag and a stored TAP
    // of 0. Storing 1 at the end makes later calls stop at that same test while the value stays.
    if (queues[Countertype::Deposit].empty()) return;
    SaveStore* store = services().store;
    GameManager* gm = scene().Instance<GameManager>();
    if (!store || !gm || store->LoadInt(kTapKey) != 0 || !gm->Deposit) return;
    ShowTaskArrow(scene(), &TaskArrows::TapOnAi, true);
    store->StoreInt(kTapKey, 1);
}

void CustomerManager::DropitemDeposit() {
    if (CustomerAI* c = GetCurrunt_customer()) c->DropItemDeposit();
}
void CustomerManager::DropitemWithdraw() {
    if (CustomerAI* c = GetCurruntWithdraw_customer()) c->DropItemWithdraw();
}
void CustomerManager::DropitemLoan() {
    if (CustomerAI* c = GetCurruntLoan_customer()) c->DropItemLoan();
}
void CustomerManager::DropitemLoanRec() {
    if (CustomerAI* c = GetCurruntLoanRec_customer()) c->DropItemLoanRec();
}
void CustomerManager::DropitemBill() {
    if (CustomerAI* c = GetCurruntBill_customer()) c->DropItemBill();
}

void CustomerManager::Givemoney() {
    GameManager* gm = scene().Instance<GameManager>();
    if (!gm) return;
    // The flags are copied into the table before anyone is animated, so the loop works from one
    // snapshot. If several are set, the front customer of each such department gets the call;
    // Investment has no row.
    const std::pair<bool, Countertype> desks[] = {{gm->Deposit, Countertype::Deposit},
                                                  {gm->Loan, Countertype::GiveLoan},
                                                  {gm->LoanRec, Countertype::LoanRecovery},
                                                  {gm->Withdraw, Countertype::WithDraw},
                                                  {gm->Bill, Countertype::BillPay}};
    for (const auto& [seated, department] : desks) {
        if (!seated) continue;
        if (CustomerAI* c = FrontOf(department)) c->GivingMoney();
    }
}

void CustomerManager::ClearCustomerQueue(Queue& customerQueue) {
    // Taken out first: a customer turned Returning may be destroyed before we finish.
    Queue leaving;
    // The swap also leaves the queue empty before the first state change, so anything that counts
    // it meanwhile gets 0.
    leaving.swap(customerQueue);
    for (CustomerAI* c : leaving) {
        if (c) c->currentState = CustomerState::Returning;
    }
}

void CustomerManager::ClearDepartmentQueue(Countertype department) {
    if (Queue* q = QueueOf(department)) ClearCustomerQueue(*q);
}

void CustomerManager::ClearCustomerQueue_Installment(std::vector<GameObject*>& customers) {
    // The kind is looked up by name at run time, so this code needs no header for it. If the name
    // is not registered, no state changes, but the list is still emptied.
    const TypeInfo* kind = TypeRegistry::Get().Find("CustomerAI_Installment");
    for (GameObject* o : customers) {
        if (!o || !kind) continue;
        Component* c = o->GetComponent(*kind);
        const FieldInfo* state = c ? c->Type().FindField("currentState") : nullptr;
        if (state && state->set) {
            // The generic setter is handed the enum as its integer, which is 6 for Returning.
            state->set(*c, Value(static_cast<int>(CustomerState::Returning)));
        }
    }
    customers.clear();
}

void CustomerManager::ClearAllCustomers() {
    WatchVideo* video = services().video;
    if (!video) {
        // A missing video service counts as a video not watched: the notice is shown and no
        // customer is cleared.
        OnClearVideoNotWatched();
        return;
    }
    WatchForReward(
        scene(), *video, kClearPlacement, [this] { OnClearVideoWatched(); },
        [this] { OnClearVideoNotWatched(); });
}

namespace {

// The instalment desk's list, read and written back through its registered field.
void ClearInstallmentList(Scene& scene, CustomerManager& manager) {
    const Value list = ReadPart(scene, "Installment_Cust_manager", "activeCustomers");
    const ValueList* items = list.Get<ValueList>();
    if (!items) return;
    std::vector<GameObject*> customers;
    for (const Value& v : *items) {
        // An entry may hold an object or a component, and both are reduced to the GameObject that
        // the clearing call expects; null entries drop out.
        if (auto* o = v.Get<GameObject*>(); o && *o) customers.push_back(*o);
        if (auto* c = v.Get<Component*>(); c && *c) customers.push_back(&(*c)->gameObject());
    }
    manager.ClearCustomerQueue_Installment(customers);
    // The vector above is a local copy, so emptying it does not touch the desk; this write is what
    // empties the desk's own list.
    WritePart(scene, "Installment_Cust_manager", "activeCustomers", Value(ValueList{}));
}

void RemoveShowroomBuyer(Scene& scene) {
    const Value buyer = ReadPart(scene, "ShowRoomCustomers", "ActiveCustomer");
    GameObject* object = nullptr;
    if (auto* o = buyer.Get<GameObject*>()) object = *o;
    if (auto* c = buyer.Get<Component*>(); c && *c) object = &(*c)->gameObject();
    if (!object) return;
    scene.Destroy(*object);
    // The field is overwritten after the destroy so that the showroom does not go on holding a
    // pointer to the removed buyer.
    WritePart(scene, "ShowRoomCustomers", "ActiveCustomer", Value());
}

}  // namespace

void CustomerManager::OnClearVideoWatched() {
    // Bank and instalment customers are only switched to Returning, while the showroom buyer is
    // destroyed outright.
    for (Countertype d : kClearingOrder) ClearDepartmentQueue(d);
    ClearInstallmentList(scene(), *this);
    RemoveShowroomBuyer(scene());

    RackManager* racks = scene().Instance<RackManager>();
    Counter* vault = racks ? racks->Vault : nullptr;
    if (vault) {
        vault->CanDeposit(kClearReward);
        // The flag is read right after CanDeposit has been asked about this amount, so the two
        // calls must keep their order. If it is set, 2500 goes into the vault and 2500 points are
        // added; with the flag unset or no vault, neither happens.
        if (vault->Depositlimit) {
            vault->Deposit(kClearReward);
            if (ScoreManager* score = scene().Instance<ScoreManager>()) {
                score->AddPoints(static_cast<float>(kClearReward));
            }
        }
    }
    if (auto* terminal = scene().Instance<PcManager>()) terminal->Reset();
    if (GameManager* gm = scene().Instance<GameManager>())
        cash::SetShown(gm->panels.b_instant_dayend, false);
}

void CustomerManager::OnClearVideoNotWatched() {
    if (GameManager* gm = scene().Instance<GameManager>())
        cash::SetShown(gm->panels.VideoNotAvailible, true);
}

}  // namespace vk
