#pragma once

#include <optional>
#include <unordered_map>

#include "sim/invariants/rule_break.h"

namespace vk {

class Component;
class MoneySnapshot;
struct MoneyScopeRecord;

// What one named operation (or everything outside them) moved, pool by pool.
struct OperationFlow {
    std::unordered_map<const Component*, double> byHolder;
    double physical = 0.0;
    double vault = 0.0;
    double cashTotal = 0.0;
    double carried = 0.0;
    double gold = 0.0;
    double atm = 0.0;
};

struct JudgedOperation {
    bool judged = false;  // the operation is one of these rules'
    std::optional<RuleBreak> broken;
};

// The money rules of the cash beyond the desks (money.balance):
//   GoldIncome    only the generated-cash table gains, by the earning bars' 500 each or nothing
//   GoldPurchase  one bar (+10000 gold) for its price off the cash total (and the vault, when
//                 it holds it), nothing else moved
//   AtmFee        the visit's 5 % into the vault and onto the cash total together, or nothing;
//                 the ATM's own balance untouched
//   AtmRefill     only the ATM gains, up to its limit
JudgedOperation CashBeyondDesks(const MoneyScopeRecord& s, const OperationFlow& f,
                                const MoneySnapshot& after);

// Gold only grows, by whole bars, up to its cap (money.gold).
std::optional<RuleBreak> GoldHeld(const MoneySnapshot& before, const MoneySnapshot& after);

}  // namespace vk
