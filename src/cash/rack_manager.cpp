/*
 * Collects the scene's counters at start, keeps the list of those open to customers, and runs two
 * independent bonus countdowns. Awake registers the object under its own type and under the
 * BankDesks interface, so core code can reach the drawers without knowing this class. Start must
 * gather TotalCounters before the first CheckRack, which walks that list to fill
 * AvailableCounters. GetRacksforCustomers later hands out that list and refreshes it. Update
 * counts the bonus times down and ends each bonus at zero.
 */
#include "cash/rack_manager.h"

#include <algorithm>
#include <map>
#include <string>
#include <typeinfo>

#include "cash/cash_links.h"
#include "cash/countdown_text.h"
#include "cash/counter.h"
#include "core/game_events.h"
#include "core/score_manager.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace vk {

using namespace cash;

namespace {

// Both speed-up checks publish this same value, so the second one repeats the pace and does not
// quicken it further.
constexpr float kFastSpawnInterval = 4.0f;

// A counter that was never assigned counts as locked, so a missing department keeps the speed-up
// conditions false.
bool Unlocked(const Counter* c) {
    return c && !c->locked;
}

}  // namespace

// With LastWins on both registrations, a registry that wakes later takes over both roles together,
// and the two lookups keep leading to the same object.
void RackManager::Awake() {
    scene().RegisterInstance<RackManager>(this, InstancePolicy::LastWins);
    // The slot key must be typeid(BankDesks), since FindBankDesks searches under exactly that
    // type.
    scene().instances().Claim(typeid(BankDesks), this, InstancePolicy::LastWins, nullptr);
}

// Converts the Counter to the interface core knows. The result is null while no vault is assigned.
BankDrawer* RackManager::VaultDrawer() const {
    return Vault;
}

BankDrawer* RackManager::BillsDrawer() const {
    return BillsCounter;
}

// The order is fixed by the interface. Unassigned counters stay in the list as nullptr so that the
// others keep their positions, which means callers must test each entry.
std::vector<BankDrawer*> RackManager::DepartmentDrawers() const {
    return {Deposit_Counter, Withdrawal_Counter, Loan_Counter, LoanRec_Counter, BillsCounter};
}

// The ScoreManager's drawer is tried only when there is no registry or its vault is unset. Its
// drawer is known just as a BankDrawer, so the cast gives nullptr if it is null or some other
// kind.
Counter* VaultCounter(Scene& scene) {
    if (auto* racks = scene.Instance<RackManager>(); racks && racks->Vault) return racks->Vault;
    if (auto* score = scene.Instance<ScoreManager>()) {
        return dynamic_cast<Counter*>(score->VaultDrawer());
    }
    return nullptr;
}

void RackManager::Start() {
    TotalCounters = scene().FindObjectsOfType<Counter>(true);
    // Two drawers under one saved key would overwrite each other's money on every change.
    std::map<std::string, const Counter*> byKey;
    for (const Counter* c : TotalCounters) {
        // emplace keeps the first counter for a key, so every later duplicate is reported against
        // that first one. The clash is only logged; both counters stay in use.
        auto [it, fresh] = byKey.emplace(c->SavedMoneyKey, c);
        if (!fresh) {
            log().Warning("Counters " + it->second->gameObject().name + " and " +
                          c->gameObject().name + " share the saved key \"" + c->SavedMoneyKey +
                          "\".");
        }
    }
    CheckRack();
    // The first check needs three open desks and the second needs loan recovery as well. If only
    // the first three are open, just the check at 1.5 seconds publishes.
    Invoke([this] { SpeedUpCustomer1x(); }, 1.5f, "SpeedUpCustomer1x");
    Invoke([this] { SpeedUpCustomer(); }, 2.0f, "SpeedUpCustomer");
}

// Safe to repeat: counters already listed are skipped, so nothing appears twice. It never drops an
// entry, so a counter that becomes locked later is not removed here.
void RackManager::CheckRack() {
    for (Counter* c : TotalCounters) {
        if (!c || c->Islocked() || c->ForStaffUseOnly || c->Block) continue;
        if (std::find(AvailableCounters.begin(), AvailableCounters.end(), c) !=
            AvailableCounters.end()) {
            continue;
        }
        AvailableCounters.push_back(c);
    }
}

std::vector<GameObject*> RackManager::GetRacksforCustomers() {
    A_Counters_forCustomers.clear();
    for (Counter* c : AvailableCounters) {
        if (c) A_Counters_forCustomers.push_back(&c->gameObject());
    }
    const std::vector<GameObject*> handed = A_Counters_forCustomers;
    // Runs after the list was built, which causes the one-call delay. With A and B listed and C
    // just unlocked, this call returns A and B, and the next returns A, B and C.
    CheckRack();
    return handed;
}

// The bills desk is not among the four desks required.
bool RackManager::CounterUnlocked() const {
    return Unlocked(Deposit_Counter) && Unlocked(Withdrawal_Counter) && Unlocked(Loan_Counter) &&
           Unlocked(LoanRec_Counter);
}

void RackManager::SpeedUpCustomer1x() {
    if (Unlocked(Deposit_Counter) && Unlocked(Withdrawal_Counter) && Unlocked(Loan_Counter)) {
        scene().events().Publish(CustomerPaceSet{kFastSpawnInterval});
    }
}

void RackManager::SpeedUpCustomer() {
    if (CounterUnlocked()) {
        scene().events().Publish(CustomerPaceSet{kFastSpawnInterval});
    }
}

// Replaces the remaining time instead of adding to it: starting 30 seconds with 10 left gives 30,
// not 40. The triple bonus has its own fields, so both can run at once.
void RackManager::StartDoubleReward(float Time) {
    TimeForReward = Time;
    DoubleRewarad = true;
    SetShown(Timer, true);
}

// Reached from Update when the time runs out, and also callable by name to stop the bonus early.
// Clearing the time leaves no remainder behind.
void RackManager::EndDoubleReward() {
    DoubleRewarad = false;
    TimeForReward = 0.0f;
    SetShown(Timer, false);
}

// Works like StartDoubleReward on the 3x fields, so a restart also overwrites the time left.
void RackManager::StartTrippleReward(float Time) {
    TimeFor3xReward = Time;
    TrippleRewarad = true;
    SetShown(Timer3x, true);
}

void RackManager::EndTrippleReward() {
    TrippleRewarad = false;
    TimeFor3xReward = 0.0f;
    SetShown(Timer3x, false);
}

// The text is written before the expiry test, so CountdownText can be given a value below zero:
// 0.01 left minus a frame of 0.02 is -0.01. The same call then ends the bonus and hides its timer.
void RackManager::Update() {
    const float dt = deltaTime();
    if (DoubleRewarad) {
        TimeForReward -= dt;
        if (Timertext) Timertext->text = CountdownText(TimeForReward);
        if (TimeForReward <= 0.0f) EndDoubleReward();
    }
    if (TrippleRewarad) {
        TimeFor3xReward -= dt;
        if (Timertext3x) Timertext3x->text = CountdownText(TimeFor3xReward);
        if (TimeFor3xReward <= 0.0f) EndTrippleReward();
    }
}

// The strings repeat the member spellings exactly, including `DoubleRewarad` and `TrippleRewarad`.
// Anything that looks a member up by name depends on them, so renaming a member must not silently
// change its string.
void RackManager::Reflect(TypeBuilder<RackManager>& t) {
    t.field("TotalCounters", &RackManager::TotalCounters)
        .field("AvailableCounters", &RackManager::AvailableCounters)
        .field("A_Counters_forCustomers", &RackManager::A_Counters_forCustomers)
        .field("Deposit_Counter", &RackManager::Deposit_Counter)
        .field("Withdrawal_Counter", &RackManager::Withdrawal_Counter)
        .field("Loan_Counter", &RackManager::Loan_Counter)
        .field("LoanRec_Counter", &RackManager::LoanRec_Counter)
        .field("BillsCounter", &RackManager::BillsCounter)
        .field("Vault", &RackManager::Vault)
        .field("CashReward", &RackManager::CashReward)
        .field("DoubleRewarad", &RackManager::DoubleRewarad)
        .field("TimeForReward", &RackManager::TimeForReward)
        .field("Timer", &RackManager::Timer)
        .field("Timertext", &RackManager::Timertext)
        .field("CashReward_3x", &RackManager::CashReward_3x)
        .field("TrippleRewarad", &RackManager::TrippleRewarad)
        .field("TimeFor3xReward", &RackManager::TimeFor3xReward)
        .field("Timer3x", &RackManager::Timer3x)
        .field("Timertext3x", &RackManager::Timertext3x)
        .field("b_Counter_Cash_Refill", &RackManager::b_Counter_Cash_Refill)
        .op("CheckRack", &RackManager::CheckRack)
        .op("GetRacksforCustomers", &RackManager::GetRacksforCustomers)
        .op("CounterUnlocked", &RackManager::CounterUnlocked)
        .op("SpeedUpCustomer", &RackManager::SpeedUpCustomer)
        .op("SpeedUpCustomer1x", &RackManager::SpeedUpCustomer1x)
        .op("StartDoubleReward", &RackManager::StartDoubleReward)
        .op("EndDoubleReward", &RackManager::EndDoubleReward)
        .op("StartTrippleReward", &RackManager::StartTrippleReward)
        .op("EndTrippleReward", &RackManager::EndTrippleReward);
}

}  // namespace vk
