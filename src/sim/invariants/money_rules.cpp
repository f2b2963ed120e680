/*
 * Checks one frame's money: the ledger's moves have to explain each change of value, each named
 * operation has to balance, and the resulting amounts have to respect limits, gold rules and the
 * save store. Moves are grouped into one flow per operation, and the operation's name chooses the
 * rule that judges it. The comparison with the ledger comes first because the balance rules read
 * only recorded moves, so an unrecorded change would escape them. The first broken rule ends the
 * check.
 */
#include "sim/invariants/money_rules.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/money_ledger.h"
#include "platform/store/save_store.h"
#include "sim/invariants/cash_beyond_desks_rules.h"
#include "sim/invariants/money_snapshot.h"
#include "sim/invariants/money_tolerance.h"

namespace vk {
namespace {

// The size of one bundle in money, not a number of bundles.
constexpr int kBundle = 500;

std::string Amount(double v) {
    char buf[48];
    // Whole amounts print without decimals: 500 gives "500" and 12.5 gives "12.50". Infinity and
    // NaN fail this test and take the other branch, which prints them as words.
    if (std::floor(v) == v && std::abs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", v);
    }
    return buf;
}

// The minus sign comes from Amount, and 0 gets no sign.
std::string Signed(double v) {
    return (v > 0 ? "+" : "") + Amount(v);
}

std::string Describe(const PoolState& p) {
    switch (p.pool) {
        case MoneyPool::Drawer:
            return p.name + " Counter.Money";
        case MoneyPool::CashTotal:
            return "ScoreManager.TotalCoins";
        case MoneyPool::Carried:
            return "PlayerObjectHolderManager.Money";
        case MoneyPool::Atm:
            return p.name + " Atm.Money";
        case MoneyPool::Gold:
            return "CashToGoldConversion.CashAmount";
        default:
            return p.name + " (" + MoneyPoolName(p.pool) + ")";
    }
}

// Cash the bank holds in hand; the cash total is a tally, the outside is not the bank's, and
// gold is not cash.
bool Physical(MoneyPool pool) {
    // The other pools count together, so cash passed from one to another, as from a drawer to the
    // hands, adds up to 0.
    return pool != MoneyPool::CashTotal && pool != MoneyPool::Outside && pool != MoneyPool::Gold;
}

bool TakesFromCustomers(Countertype d) {
    return PaysIn(d);
}

bool PaysCustomers(Countertype d) {
    return PaysOut(d);
}

using Flow = OperationFlow;

std::optional<RuleBreak> Break(std::string rule, std::string detail) {
    return RuleBreak{std::move(rule), std::move(detail)};
}

std::optional<RuleBreak> Explained(const MoneySnapshot& before, const MoneySnapshot& after,
                                   const MoneyLedger& ledger) {
    std::unordered_map<const Component*, double> reported;
    // Several moves of one holder are added up: +500 and -200 have to match a change of 300.
    for (const MoneyMove& m : ledger.moves()) reported[m.holder] += m.delta;
    for (const PoolState& now : after.pools()) {
        const PoolState* was = before.Find(now.holder);
        // A holder new in this snapshot has no earlier value and is passed over.
        if (!was) continue;
        const double changed = now.value - was->value;
        // A holder without recorded moves counts as moved by 0, so a silent change of its value
        // breaks the rule.
        const double moved = reported.count(now.holder) ? reported[now.holder] : 0.0;
        if (!SameMoney(changed, moved)) {
            return Break("money.explained", Describe(now) + " went from " + Amount(was->value) +
                                                " to " + Amount(now.value) + " (" +
                                                Signed(changed) + ") but its owner moved " +
                                                Signed(moved));
        }
    }
    for (const PoolState& was : before.pools()) {
        // A holder may leave the scene only when it was empty before.
        if (!after.Find(was.holder) && was.value != 0.0) {
            return Break("money.explained",
                         Describe(was) + " vanished from the scene holding " + Amount(was.value));
        }
    }
    return std::nullopt;
}

std::optional<RuleBreak> Carry(const std::string& what, const Flow& f) {
    // Carrying creates no money: picking up 500 is -500 in the drawer and +500 in the hands.
    if (!SameMoney(f.physical, 0.0)) {
        return Break("money.balance", what + " moved " + Signed(f.physical) +
                                          " between the drawers, the vault, the ATM and the "
                                          "hands instead of 0");
    }
    // The cash total follows the vault: dropping 1500 there has to raise both by 1500, and a carry
    // between other places changes neither.
    if (!SameMoney(f.cashTotal, f.vault)) {
        return Break("money.balance", what + " changed the vault by " + Signed(f.vault) +
                                          " and the cash total by " + Signed(f.cashTotal));
    }
    return std::nullopt;
}

std::optional<RuleBreak> Served(const MoneyScopeRecord& s, const Flow& f,
                                const MoneySnapshot& after) {
    const std::string what = "PerformOperation(" + std::to_string(s.amount) + ")";
    // Whatever the customer's deal puts into the vault or takes from it must show on the cash
    // total too.
    if (!SameMoney(f.cashTotal, f.vault)) {
        return Break("money.balance", what + " booked " + Signed(f.vault) + " into the vault but " +
                                          Signed(f.cashTotal) + " onto the cash total");
    }
    // Used for the message alone, and may be null when the desk is not in the snapshot.
    const PoolState* desk = after.Find(s.at);
    for (const auto& [holder, delta] : f.byHolder) {
        const PoolState* p = after.Find(holder);
        // The vault and the cash total were settled by the comparison above, so they are left out
        // here.
        if (!p || p->isVault || p->pool == MoneyPool::CashTotal || delta == 0.0) continue;
        // Apart from those two, only the desk where the customer was served may change.
        if (holder != s.at) {
            return Break("money.balance", what + " at " +
                                              (desk ? desk->name : std::string("a desk")) +
                                              " moved " + Signed(delta) + " in " + Describe(*p));
        }
        // For a customer's 2000, a desk that takes money in has to gain exactly 2000 and one that
        // pays out has to lose exactly 2000. No tolerance is applied, and the department decides
        // which sign is allowed.
        const bool fits = (TakesFromCustomers(p->department) && delta == s.amount) ||
                          (PaysCustomers(p->department) && delta == -s.amount);
        if (!fits) {
            return Break("money.balance", what + " moved " + Signed(delta) + " in " + Describe(*p) +
                                              ", not the customer's amount");
        }
    }
    return std::nullopt;
}

std::optional<RuleBreak> Spent(const MoneyScopeRecord& s, const Flow& f) {
    const std::string what = "Subpoint(" + std::to_string(s.amount) + ")";
    const double x = s.amount;
    // The whole price comes off or nothing does; a purchase may be refused but not half paid.
    if (!SameMoney(f.cashTotal, -x) && !SameMoney(f.cashTotal, 0.0)) {
        return Break("money.balance", what + " changed the cash total by " + Signed(f.cashTotal));
    }
    // The vault refuses what it does not hold; then only the cash total drops (as designed).
    if (!SameMoney(f.vault, -x) && !SameMoney(f.vault, 0.0)) {
        return Break("money.balance", what + " changed the vault by " + Signed(f.vault));
    }
    // For a price of 300, total and vault may change by -300 and -300, by -300 and 0, or by 0 and
    // 0. The fourth pair, 0 and -300, passes the two tests above and is caught here.
    if (SameMoney(f.cashTotal, 0.0) && !SameMoney(f.vault, 0.0)) {
        return Break("money.balance", what + " took " + Amount(-f.vault) +
                                          " from the vault without lowering the cash total");
    }
    // The vault is part of the physical cash, so a difference means that a drawer, the hands or
    // another holder moved as well.
    if (!SameMoney(f.physical, f.vault)) {
        return Break("money.balance",
                     what + " moved " + Signed(f.physical - f.vault) + " outside the vault");
    }
    return std::nullopt;
}

// New money the design hands out (the onboarding bonus): into the vault and onto the cash
// total together, or not at all.
std::optional<RuleBreak> Granted(const MoneyScopeRecord& s, const Flow& f) {
    const std::string what = std::string(s.name) + "(" + std::to_string(s.amount) + ")";
    // The amount is a ceiling: of a grant of 1000, 400 passes if vault and cash total both gain
    // 400. The tolerance applies to the upper bound, while the lower bound is exactly 0.
    if (!SameMoney(f.cashTotal, f.vault) || !SameMoney(f.physical, f.vault) || f.vault < 0.0 ||
        f.vault > s.amount + MoneyTolerance(s.amount)) {
        return Break("money.balance", what + " moved " + Signed(f.vault) + " into the vault, " +
                                          Signed(f.cashTotal) + " onto the cash total and " +
                                          Signed(f.physical - f.vault) + " elsewhere");
    }
    return std::nullopt;
}

std::optional<RuleBreak> Balanced(const MoneySnapshot& after, const MoneyLedger& ledger) {
    // One flow for each scope, at the same index, so that a move's scope number finds its flow and
    // a flow finds its record.
    std::vector<Flow> flows(ledger.scopes().size());
    Flow outside;
    for (const MoneyMove& m : ledger.moves()) {
        // A move with a scope number below 0 or past the end belongs to no named operation and is
        // added to `outside`.
        Flow& f = m.scope >= 0 && m.scope < static_cast<int>(flows.size())
                      ? flows[static_cast<std::size_t>(m.scope)]
                      : outside;
        f.byHolder[m.holder] += m.delta;
        const PoolState* p = after.Find(m.holder);
        // The pool kind is taken from the move itself, so these sums also hold for a holder that
        // has since left the scene.
        if (Physical(m.pool)) f.physical += m.delta;
        if (m.pool == MoneyPool::CashTotal) f.cashTotal += m.delta;
        if (m.pool == MoneyPool::Carried) f.carried += m.delta;
        if (m.pool == MoneyPool::Gold) f.gold += m.delta;
        if (m.pool == MoneyPool::Atm) f.atm += m.delta;
        // Whether a holder is the vault is known only from the snapshot; a holder missing there
        // adds nothing to this sum. The vault's moves count in `physical` as well.
        if (p && p->isVault) f.vault += m.delta;
    }
    for (std::size_t i = 0; i < flows.size(); ++i) {
        const MoneyScopeRecord& s = ledger.scopes()[i];
        const std::string_view name = s.name;
        std::optional<RuleBreak> broken;
        // These four only shift cash between places, so they share one rule.
        if (name == "Pick" || name == "Drop" || name == "DropCashInAtm" || name == "DeliverCash") {
            broken = Carry(std::string(name), flows[i]);
        } else if (name == "PerformOperation") {
            broken = Served(s, flows[i], after);
        } else if (name == "Subpoint") {
            broken = Spent(s, flows[i]);
        } else if (name == "Grant") {
            broken = Granted(s, flows[i]);
        } else if (auto b = CashBeyondDesks(s, flows[i], after); b.judged) {
            // A name that matches no branch leaves `broken` empty and is not judged, so a new
            // operation gets a rule only through a branch here or in CashBeyondDesks.
            broken = std::move(b.broken);
        }
        if (broken) return broken;
    }
    // Outside the named operations: rewards, grants and fees bring cash into the vault and
    // onto the cash total together (a few rewards raise the cash total alone).
    if (outside.vault < 0.0 && !SameMoney(outside.vault, 0.0)) {
        // The sign is turned for the message, so a change of -700 reads as "paid out 700".
        return Break("money.booked", "the vault paid out " + Amount(-outside.vault) +
                                         " outside a purchase, a pick or a served customer");
    }
    if (outside.cashTotal < 0.0 && !SameMoney(outside.cashTotal, 0.0)) {
        return Break("money.booked", "the cash total dropped by " + Amount(-outside.cashTotal) +
                                         " outside Subpoint");
    }
    // The total may rise by more than the vault but not by less: vault 0 with total +200 passes,
    // vault +200 with total +50 breaks the rule.
    if (outside.vault > 0.0 && outside.cashTotal < outside.vault &&
        !SameMoney(outside.cashTotal, outside.vault)) {
        return Break("money.booked", "the vault took " + Amount(outside.vault) +
                                         " but the cash total only " + Signed(outside.cashTotal));
    }
    return std::nullopt;
}

std::optional<RuleBreak> Limits(const MoneySnapshot& before, const MoneySnapshot& after) {
    for (const PoolState& p : after.pools()) {
        // The test for finite values is needed because NaN compares false with everything and
        // would pass `< 0.0`.
        if (!std::isfinite(p.value) || p.value < 0.0) {
            return Break("money.limit", Describe(p) + " holds " + Amount(p.value));
        }
        // A limit of 0 or less means there is none, and the cash total is never held to one.
        if (p.pool == MoneyPool::CashTotal || p.limit <= 0.0 || p.value <= p.limit) continue;
        // A drawer may keep more than a limit that was lowered under it (the unlimited
        // deposit ending); it may not take more.
        const PoolState* was = before.Find(p.holder);
        // If a limit drops from 50000 to 20000 under a drawer with 30000, it may stay there or
        // fall to 25000, but 30500 breaks the rule. A holder with no earlier value gets no such
        // allowance.
        if (!was || p.value > was->value) {
            return Break("money.limit", Describe(p) + " holds " + Amount(p.value) +
                                            " over its limit " + Amount(p.limit));
        }
    }
    for (const PoolState& p : after.pools()) {
        // 1500 leaves no remainder, while 1250 leaves 250. Negative and non-finite amounts were
        // already turned away by the loop above.
        if (p.pool == MoneyPool::Carried && std::fmod(p.value, kBundle) != 0.0) {
            return Break("money.bundles",
                         "the player carries " + Amount(p.value) + ", not whole bundles of 500");
        }
    }
    return std::nullopt;
}

std::optional<RuleBreak> Saved(const MoneySnapshot& after, const SaveStore* store) {
    // Without a store there is nothing to compare, and the rule holds.
    if (!store) return std::nullopt;
    for (const PoolState& p : after.pools()) {
        // Holders that are not saved, or whose key has not been written yet, are passed over.
        if (p.savedKey.empty() || !store->Contains(p.savedKey)) continue;
        // Read in the type the holder saves in, then widened to double so that both kinds share
        // one comparison.
        const double saved = p.savedAsFloat
                                 ? static_cast<double>(store->LoadFloat(p.savedKey, 0.0f))
                                 : static_cast<double>(store->LoadInt(p.savedKey, 0));
        // A saved value outside what the holder may hold was read as its default (with a
        // warning) and stays in the store until the owner writes a sound one.
        if (p.pool != MoneyPool::CashTotal && (saved < 0.0 || (p.limit > 0.0 && saved > p.limit)))
            continue;
        // The cash total is saved as the larger of it and 0.
        const double expected = p.pool == MoneyPool::CashTotal ? std::max(p.value, 0.0) : p.value;
        // A cash total of -200 therefore has to be saved as 0, while other holders must match
        // their own value.
        if (!SameMoney(saved, expected)) {
            return Break("money.saved", Describe(p) + " holds " + Amount(p.value) + " but \"" +
                                            p.savedKey + "\" holds " + Amount(saved));
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<RuleBreak> CheckMoneyRules(const MoneySnapshot& before, const MoneySnapshot& after,
                                         const MoneyLedger& ledger, const SaveStore* store) {
    // `before` and `after` have to enclose exactly the moves in the ledger; a leftover move from
    // an earlier frame would show up here as a change that did not happen.
    if (auto b = Explained(before, after, ledger)) return b;
    if (auto b = Balanced(after, ledger)) return b;
    if (auto b = Limits(before, after)) return b;
    if (auto b = GoldHeld(before, after)) return b;
    // Comes last, so a difference from the store is reported only once the amounts in memory have
    // passed their own rules.
    return Saved(after, store);
}

}  // namespace vk
