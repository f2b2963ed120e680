/*
 * Runs a desk transaction from the random draw to the customer's departure. GetData fills the
 * screen texts and Amnt from the front customer's lists, and ShowData puts the department's screen
 * on the terminal. Finish then checks Amnt and starts Bill, a routine that moves the money, books
 * it, waits briefly and lets Leave take the customer out of the queue. The department table
 * decides which of these steps happen before the wait and which after. Amnt must be positive
 * before a completion starts, whether GetData or a cashier set it.
 */
#include "customers/desk_data.h"
#include "core/game_manager_parts.h"

#include <cstddef>
#include <iterator>
#include <string>

#include "cash/cash_links.h"
#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/bank_info.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/score_manager.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/deal_with.h"
#include "customers/deposit_data.h"
#include "customers/desk_departments.h"
#include "customers/pc_manager.h"
#include "customers/whole_amount.h"
#include "platform/base/log.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/media/look.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

constexpr float kServeSeconds = 0.5f;
constexpr const char* kFirstAmountKey = "FirstAmount";

void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}

// Range excludes its upper bound: a list of 3 gives an index of 0, 1 or 2. An empty list gives
// nullptr, and callers then leave the name or account text as it was.
const std::string* Draw(Random& random, const std::vector<std::string>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
}

void Play(CustomerAI& c, const char* state) {
    if (c.animator) c.animator->Play(state);
}

void HighlightOff(CustomerAI& c) {
    if (!c.Outline) return;
    for (auto* outline : c.Outline->GetComponents<Outline>()) outline->SetEnabled(false);
}

}  // namespace

DeskData* DeskData::For(Scene& scene, Countertype department) {
    const DeskRow& row = DeskOf(department);
    return row.deskData ? row.deskData(scene) : nullptr;
}

PcManager* DeskData::Terminal() const {
    return scene().Instance<PcManager>();
}

CustomerAI* DeskData::FrontCustomer() const {
    const auto* manager = scene().Instance<CustomerManager>();
    const CustomerManager::Queue* queue = manager ? manager->QueueOf(Department()) : nullptr;
    return queue && !queue->empty() ? queue->front() : nullptr;
}

Counter* DeskData::FrontCounter() const {
    CustomerAI* c = FrontCustomer();
    return c ? c->DeskCounter() : nullptr;
}

void DeskData::GetData() {
    CustomerAI* c = FrontCustomer();
    if (!c) {
        log().Info(Type().name + " GetData: no customer at the desk.");
        return;
    }
    Random& random = scene().random();
    if (const std::string* name = Draw(random, c->NamesArray)) SetText(Name, *name);
    if (const std::string* account = Draw(random, c->AccountNo)) SetText(AccNo, *account);

    const auto* rack = scene().Instance<RackManager>();
    // Two choices pick one of four lists: whether the department pays out, and whether the rack
    // reports its counter unlocked. A paying department with the counter unlocked draws from
    // Withdrawal_New_Array.
    const bool newLists = rack && rack->CounterUnlocked();
    const std::vector<std::string>& amounts =
        PaysOut(Department()) ? (newLists ? c->Withdrawal_New_Array : c->AmountArray)
                              : (newLists ? c->Deposi_New_Array : c->DepositAmountArray);
    const std::string* drawn = Draw(random, amounts);
    if (!drawn) {
        log().Warning(Type().name + " GetData: the customer has no amounts to draw from.");
        Amnt = 0;
        SetText(Ammount, "");
        c->DisplayAmount.clear();
        return;
    }
    SetText(Ammount, *drawn);
    c->DisplayAmount = *drawn;
    // Zero and negative amounts are rejected along with unreadable text. Amnt then becomes 0,
    // which Finish refuses, while the screen still shows the drawn text.
    if (auto value = ParseWholeAmount(*drawn); value && *value > 0) {
        Amnt = *value;
    } else {
        // A template fault: the customer cannot be served at the terminal, and no money moves.
        log().Error(Type().name + " GetData: amount \"" + *drawn + "\" is not a whole number.");
        Amnt = 0;
    }
}

void DeskData::HideOtherScreens() {
    for (Countertype d : kCustomerDepartments) {
        DeskData* other = For(scene(), d);
        // Desks may share one screen object, and hiding it for another desk would blank this
        // desk's own.
        if (other && other != this && other->SCreen != SCreen) Show(other->SCreen, false);
    }
}

void DeskData::ShowData() {
    HideOtherScreens();
    if (PcManager* pc = Terminal()) {
        pc->ButtonsDisable();
        // Whatever the first deposit's guide left behind, these desks take every key.
        pc->DisableAllButtons();
        pc->EnableButtons();
    }
    Show(SCreen, true);
}

void DeskData::FinishCurrentCustomer() {
    Finish(false);
}

void DeskData::FinishByCashier() {
    Finish(true);
}

// Both public entry points end here and differ only in the flag that the served event carries.
void DeskData::Finish(bool byCashier) {
    if (Completing()) {
        log().Info(Type().name + " FinishCurrentCustomer: the customer is already being served.");
        return;
    }
    CustomerAI* c = FrontCustomer();
    if (!c) return;
    const int amount = Amnt;
    if (amount <= 0) {
        log().Warning(Type().name + " FinishCurrentCustomer failed: no valid amount.");
        return;
    }
    const auto* manager = scene().Instance<CustomerManager>();
    PcManager* pc = Terminal();
    // A cashier may complete a customer while the terminal is dealing with another one, and that
    // terminal must stay open.
    if (pc && manager && manager->curruntDealingCustomer == c) {
        pc->CloseAfterCompletion(Department());
    }
    // bill_ is assigned only after StartCoroutine returns. starting_ keeps Completing() true until
    // then, so a call made from inside the routine's first stretch cannot start a second
    // completion.
    starting_ = true;
    bill_ = StartCoroutine(Bill(c->gameObject().id(), amount, byCashier), "Bill");
    starting_ = false;
}

// Looks the customer up afresh by id, because a pointer kept across the wait in Bill could refer
// to a destroyed object.
CustomerAI* DeskData::Alive(std::uint64_t id) const {
    GameObject* object = scene().FindById(id);
    CustomerAI* c = object ? object->GetComponent<CustomerAI>() : nullptr;
    return c && !c->IsDestroyed() ? c : nullptr;
}

// The amount is taken once when the completion starts, so the drawer and the ledger always
// agree even if Amnt changes during the wait.
Routine DeskData::Bill(std::uint64_t servedId, int amount, bool byCashier) {
    const Countertype department = Department();
    CustomerAI* c = Alive(servedId);
    if (!c) co_return;
    GameManager* gm = scene().Instance<GameManager>();
    ScoreManager* score = scene().Instance<ScoreManager>();
    BankInfo* bank = scene().Instance<BankInfo>();
    // Fetched before the wait, since the customer who leads to the drawer may be gone afterwards
    // and the money must still move.
    Counter* drawer = c->DeskCounter();

    if (auto* tap = c->GetComponent<DealWith>()) tap->SetEnabled(false);
    const DepartmentRow& row = DepartmentOf(department);
    const bool paysOut = row.flow == MoneyFlow::Out;
    if (paysOut) {
        Play(*c, "Grab");
        if (gm) gm->PickCash();
    }
    Show(c->Cash, paysOut);
    HighlightOff(*c);
    // The money sound plays once per completion: here, or after the first money steps for rows
    // with soundWithPayout.
    if (!row.soundWithPayout && score) score->MoneySound();

    // Moving and booking each run exactly once, on one side of the wait. A row with only
    // booksOnLeaving set moves its money now and books it half a second later.
    if (!row.movesOnLeaving) MoveMoney(row, drawer, amount);
    if (!row.booksOnLeaving) Book(row.ledger, bank, amount);
    if (row.soundWithPayout && score) score->MoneySound();

    Play(*c, "Sway");
    if (row.thanks && gm) {
        // Range(0, 2) gives 0 or 1, so 1 plays hmm and 0 plays Thankyou.
        gm->SoundPlay(scene().random().Range(0, 2) == 1 ? c->hmm : c->Thankyou);
    }

    co_await WaitForSeconds(kServeSeconds);

    if (row.movesOnLeaving) MoveMoney(row, drawer, amount);
    if (row.booksOnLeaving) Book(row.ledger, bank, amount);
    // Cleared or gone meanwhile: the money is moved, the queue is not touched.
    if (CustomerAI* served = Alive(servedId)) Leave(served);
    // The stored 1 makes DepositData::ShowData skip the guide from now on, even if the customer
    // vanished during the wait.
    if (row.endsGuide) {
        if (SaveStore* store = services().store) store->StoreInt(kFirstAmountKey, 1);
    }
    AfterCompletion();
    scene().events().Publish(CustomerServed{static_cast<int>(department), amount, byCashier});
}

// A row without a drawer goes to MovePool, which does nothing unless the subclass overrides it.
void DeskData::MoveMoney(const DepartmentRow& row, Counter* drawer, int amount) {
    if (!row.drawer) {
        MovePool(amount);
    } else if (drawer) {
        drawer->PerformOperation(amount);
    }
}

// The table's order must follow LedgerEntry: value 2 calls AddWithdrawcash, and value 0 books
// nothing.
void DeskData::Book(LedgerEntry entry, BankInfo* bank, int amount) {
    // Indexed by LedgerEntry.
    static constexpr void (BankInfo::*kEntries[])(int) = {
        nullptr, &BankInfo::AddDepositcash, &BankInfo::AddWithdrawcash, &BankInfo::AddLoancash,
        &BankInfo::AddLoanReccash};
    const auto i = static_cast<std::size_t>(entry);
    if (bank && i < std::size(kEntries) && kEntries[i]) (bank->*kEntries[i])(amount);
}

void DeskData::Leave(CustomerAI* served) {
    auto* manager = scene().Instance<CustomerManager>();
    if (manager && manager->curruntDealingCustomer == served) {
        manager->curruntDealingCustomer = nullptr;
    }
    const bool queued = manager && manager->RemoveFromQueues(*served);
    // A customer no longer in a queue keeps its state, and the others are not sent to new places.
    if (!queued) return;
    served->currentState = CustomerState::Returning;
    ArrangeCustomers();
}

void DeskData::ArrangeCustomers() {
    auto* manager = scene().Instance<CustomerManager>();
    const CustomerManager::Queue* queue = manager ? manager->QueueOf(Department()) : nullptr;
    if (!queue) return;
    // Walks a copy, so the loop stays valid even if SetPositionInQueue leads to a change in the
    // live queue.
    const CustomerManager::Queue snapshot = *queue;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        snapshot[i]->SetPositionInQueue(static_cast<int>(i));
    }
}

}  // namespace vk
