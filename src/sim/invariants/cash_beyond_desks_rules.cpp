/*
 * Judges four kinds of money operation by what they moved, and compares the gold of two snapshots.
 * CashBeyondDesks picks the rule by the record's name; the rule reads sums already gathered in an
 * OperationFlow and returns the first mismatch, or nothing. The amounts in the flow are net
 * changes, so a sum of 0 means that gains and losses cancel out. GoldHeld works without
 * operations, on the values alone.
 */
#include "sim/invariants/cash_beyond_desks_rules.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "cash/atm.h"
#include "cash/atm_ai.h"
#include "cash/cash_links.h"
#include "cash/cash_to_gold_conversion.h"
#include "core/money_ledger.h"
#include "sim/invariants/money_snapshot.h"
#include "sim/invariants/money_tolerance.h"

namespace vk {
namespace {

// Rounds for the message only; the rules compare the unrounded amounts.
std::string Whole(double v) {
    return std::to_string(static_cast<long long>(std::llround(v)));
}

std::optional<RuleBreak> Broken(const std::string& what, const std::string& detail) {
    return RuleBreak{"money.balance", what + " " + detail};
}

// Whatever moved besides `self` in `pools` (a pool kind) and the allowed deltas.
std::optional<RuleBreak> OnlyMoved(const std::string& what, const OperationFlow& f,
                                   const MoneySnapshot& after, MoneyPool pool,
                                   const Component* self) {
    // Goes holder by holder rather than by sums, so that a gain in one place cannot hide an equal
    // loss in another.
    for (const auto& [holder, delta] : f.byHolder) {
        if (SameMoney(delta, 0.0)) continue;
        const PoolState* p = after.Find(holder);
        if (!p) continue;
        // A null `self` allows every holder of the given pool kind; otherwise just that one holder
        // may change.
        const bool allowed = p->pool == pool && (self == nullptr || holder == self);
        if (!allowed) return Broken(what, "moved " + Whole(delta) + " in " + p->name);
    }
    return std::nullopt;
}

std::optional<RuleBreak> Income(const MoneyScopeRecord& s, const OperationFlow& f,
                                const MoneySnapshot& after) {
    const std::string what = "GoldIncome(" + std::to_string(s.amount) + ")";
    // The cast is unchecked: a record named GoldIncome has to carry a CashToGoldConversion in
    // `at`, or null. With null the expected income is 0.
    const auto* station = static_cast<const CashToGoldConversion*>(s.at);
    const int expected = station ? station->EarningBars() * CashToGoldConversion::kIncomePerBar : 0;
    if (s.amount != expected) {
        // The money is turned back into bars for the message: 1500 reads as 3 bars.
        return Broken(what, "paid for " + std::to_string(s.amount / 500) + " bars but " +
                                std::to_string(expected / 500) + " earn");
    }
    double table = 0.0;
    for (const auto& [holder, delta] : f.byHolder) {
        const PoolState* p = after.Find(holder);
        if (p && p->pool == MoneyPool::Drawer && p->department == Countertype::GeneratedCashTable)
            table += delta;
    }
    // All or nothing: with three earning bars the table may gain 1500 or 0, while 1000 breaks the
    // rule.
    if (!SameMoney(table, 0.0) && !SameMoney(table, s.amount)) {
        return Broken(what, "laid " + Whole(table) + " on the generated-cash table");
    }
    // The table's drawer is part of `physical`, so equal sums mean the other cash holders gained
    // nothing on balance.
    if (!SameMoney(f.physical, table) || !SameMoney(f.cashTotal, 0.0) || !SameMoney(f.gold, 0.0)) {
        return Broken(what, "moved money besides the generated-cash table");
    }
    return std::nullopt;
}

std::optional<RuleBreak> Purchase(const MoneyScopeRecord& s, const OperationFlow& f) {
    const std::string what = "GoldPurchase(" + std::to_string(s.amount) + ")";
    // Gold is counted in money value, not in bars, so one bar shows as a change of kBarValue.
    if (!SameMoney(f.gold, CashToGoldConversion::kBarValue)) {
        return Broken(what, "changed the gold by " + Whole(f.gold) + " instead of one bar");
    }
    if (!SameMoney(f.cashTotal, -s.amount)) {
        return Broken(what, "changed the cash total by " + Whole(f.cashTotal));
    }
    // The vault pays the whole price or nothing; a part payment breaks the rule.
    if (!SameMoney(f.vault, -s.amount) && !SameMoney(f.vault, 0.0)) {
        return Broken(what, "changed the vault by " + Whole(f.vault));
    }
    // The vault is itself part of `physical`, so the difference is what other holders moved.
    if (!SameMoney(f.physical, f.vault)) {
        return Broken(what, "moved " + Whole(f.physical - f.vault) + " outside the vault");
    }
    return std::nullopt;
}

std::optional<RuleBreak> Fee(const MoneyScopeRecord& s, const OperationFlow& f) {
    const std::string what = "AtmFee(" + std::to_string(s.amount) + ")";
    const auto* visit = static_cast<const ATM_AI*>(s.at);
    // For 2000 taken the fee has to be 100. Without a visit in the record the percentage is not
    // checked.
    if (visit && s.amount != cash::PercentOf(visit->amount, ATM_AI::kFeePercent)) {
        return Broken(what, "is not 5 % of the " + std::to_string(visit->amount) + " taken");
    }
    // For a fee of 100, vault and cash total may both gain 100 or both stay; 100 in the vault with
    // 0 on the total breaks the rule.
    if (!SameMoney(f.vault, f.cashTotal) ||
        (!SameMoney(f.vault, 0.0) && !SameMoney(f.vault, s.amount))) {
        return Broken(what, "booked " + Whole(f.vault) + " into the vault and " +
                                Whole(f.cashTotal) + " onto the cash total");
    }
    // The ATM needs its own test, because a loss there with an equal gain elsewhere would leave
    // `physical` unchanged.
    if (!SameMoney(f.physical, f.vault) || !SameMoney(f.atm, 0.0)) {
        return Broken(what, "moved money besides the vault (ATM " + Whole(f.atm) + ")");
    }
    return std::nullopt;
}

std::optional<RuleBreak> Refill(const MoneyScopeRecord& s, const OperationFlow& f,
                                const MoneySnapshot& after) {
    const std::string what = "AtmRefill(" + std::to_string(s.amount) + ")";
    if (auto b = OnlyMoved(what, f, after, MoneyPool::Atm, s.at)) return b;
    // The amount is an upper bound: of 5000 offered, 3000 may go in. The 0.01 leaves room for
    // rounding.
    if (f.atm < 0.0 || f.atm > s.amount + 0.01) return Broken(what, "put " + Whole(f.atm) + " in");
    return std::nullopt;
}

}  // namespace

JudgedOperation CashBeyondDesks(const MoneyScopeRecord& s, const OperationFlow& f,
                                const MoneySnapshot& after) {
    const std::string_view name = s.name;
    if (name == "GoldIncome") return {true, Income(s, f, after)};
    if (name == "GoldPurchase") return {true, Purchase(s, f)};
    if (name == "AtmFee") return {true, Fee(s, f)};
    if (name == "AtmRefill") return {true, Refill(s, f, after)};
    // `judged` stays false here, which tells the caller "not one of these operations" apart from
    // "judged and in order".
    return {};
}

std::optional<RuleBreak> GoldHeld(const MoneySnapshot& before, const MoneySnapshot& after) {
    for (const PoolState& p : after.pools()) {
        if (p.pool != MoneyPool::Gold) continue;
        // A holder missing from the earlier snapshot is tested against the cap alone, as there is
        // no value to compare with.
        const PoolState* was = before.Find(p.holder);
        if (was && p.value < was->value) {
            return RuleBreak{"money.gold", "the gold fell from " + Whole(was->value) + " to " +
                                               Whole(p.value) + "; bars are never sold"};
        }
        if (p.value > CashToGoldConversion::kGoldCap) {
            return RuleBreak{"money.gold", "the gold is " + Whole(p.value) + ", over its cap"};
        }
        // With bars of 10000, a growth of 20000 leaves remainder 0, while 15000 leaves 5000 and
        // breaks the rule.
        if (was &&
            !SameMoney(std::fmod(p.value - was->value, CashToGoldConversion::kBarValue), 0.0)) {
            return RuleBreak{"money.gold", "the gold grew by " + Whole(p.value - was->value) +
                                               ", not whole bars"};
        }
    }
    return std::nullopt;
}

}  // namespace vk
