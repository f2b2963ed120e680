/*
 * Collects money changes in the order they are reported and ties each one to the named operation
 * open at that moment. The open_ vector works as a stack of indices into scopes_, and Record
 * stamps its top on the move. MoneyScope pairs BeginScope with EndScope through its constructor
 * and destructor.
 */
#include "core/money_ledger.h"

#include <algorithm>

namespace vk {

const char* MoneyPoolName(MoneyPool pool) {
    switch (pool) {
        case MoneyPool::Drawer:
            return "Drawer";
        case MoneyPool::CashTotal:
            return "CashTotal";
        case MoneyPool::Carried:
            return "Carried";
        case MoneyPool::Atm:
            return "Atm";
        case MoneyPool::Gold:
            return "Gold";
        case MoneyPool::Showroom:
            return "Showroom";
        case MoneyPool::Stocks:
            return "Stocks";
        case MoneyPool::Thieves:
            return "Thieves";
        case MoneyPool::Outside:
            return "Outside";
    }
    return "?";
}

void MoneyLedger::Record(MoneyPool pool, const Component* holder, double delta, const char* op) {
    // Zero changes are dropped, so a move in the list always altered its pool.
    if (delta == 0.0) return;
    moves_.push_back(MoneyMove{pool, holder, delta, op, open_.empty() ? -1 : open_.back()});
}

void MoneyLedger::BeginScope(const char* name, const Component* at, int amount, bool separate) {
    if (!open_.empty() && !separate) {
        // The outer index is pushed again so that this scope still has an entry for its EndScope
        // to pop. With open_ {0} and one record, a plain inner scope gives {0, 0}, while a
        // separate one gives {0, 1} and a second record.
        open_.push_back(open_.back());
        return;
    }
    open_.push_back(static_cast<int>(scopes_.size()));
    scopes_.push_back(MoneyScopeRecord{name, at, amount});
}

void MoneyLedger::EndScope() {
    if (!open_.empty()) open_.pop_back();
}

void MoneyLedger::Clear() {
    moves_.clear();
    scopes_.clear();
    // Scopes still open (a checker clearing from inside an operation) keep collecting under
    // one fresh record that no rule judges.
    if (!open_.empty()) {
        // The old indices would point past the emptied scopes_, so they all move to 0, the record
        // added next. The depth of open_ stays, because each open scope will still call EndScope.
        std::fill(open_.begin(), open_.end(), 0);
        scopes_.push_back(MoneyScopeRecord{"(continued)", nullptr, 0});
    }
}

void NoteMoney(Scene& scene, MoneyPool pool, const Component& holder, double delta,
               const char* op) {
    if (auto* ledger = scene.FindSystem<MoneyLedger>()) ledger->Record(pool, &holder, delta, op);
}

MoneyScope::MoneyScope(Scene& scene, const char* name, const Component* at, int amount,
                       bool separate)
    : ledger_(scene.FindSystem<MoneyLedger>()) {
    if (ledger_) ledger_->BeginScope(name, at, amount, separate);
}

MoneyScope::~MoneyScope() {
    if (ledger_) ledger_->EndScope();
}

}  // namespace vk
