/*
 * Checks the theft moves in the ledger against the thieves' own running totals and returns the
 * first rule broken, if any. Reset takes those totals as a baseline, and a Check that finds no
 * break moves it forward while a thieves manager is present, so each Check judges only what was
 * added since. The count per day is kept apart from the baseline.
 */
#include "sim/invariants/robbery_watch.h"

#include <string>
#include <string_view>

#include "core/money_ledger.h"
#include "core/timer_and_health_manager.h"
#include "platform/core/scene.h"
#include "sim/invariants/money_snapshot.h"
#include "staff/theif_manager.h"

namespace vk {
namespace {

int Today(Scene& scene) {
    const auto* day = scene.Instance<TimerAndHealthManager>();
    // Without a day counter, robberies are all counted under day 0.
    return day ? day->dayCount : 0;
}

}  // namespace

void RobberyWatch::Reset(Scene& scene) {
    const auto* thieves = scene.Instance<TheifManager>();
    robberies_ = thieves ? thieves->robberies() : 0;
    stolen_ = thieves ? thieves->stolenTotal() : 0;
}

std::optional<RuleBreak> RobberyWatch::Check(Scene& scene, const MoneySnapshot& after,
                                             const MoneyLedger& ledger) {
    double lost = 0.0;
    for (const MoneyMove& m : ledger.moves()) {
        if (std::string_view(m.op) != "Theft" || !m.holder) continue;
        const PoolState* p = after.Find(m.holder);
        // The pool kind is tested before the snapshot entry because p is null when the holder is
        // not listed.
        if (m.pool == MoneyPool::CashTotal || (p && p->isVault)) {
            return RuleBreak{"theft.amount", "thieves took " + std::to_string(-m.delta) + " from " +
                                                 (p ? p->name : "the cash total")};
        }
        // A loss is a negative delta, so moves of -300 and -200 make lost 500.
        if (m.pool == MoneyPool::Drawer || m.pool == MoneyPool::Carried) lost -= m.delta;
    }
    const auto* thieves = scene.Instance<TheifManager>();
    if (!thieves) {
        if (lost != 0.0)
            return RuleBreak{"theft.amount", "money went to thieves with no robbery in the bank"};
        return std::nullopt;
    }
    // With a total of 1200 now and 700 at the last check, took is 500.
    const int took = thieves->stolenTotal() - stolen_;
    // Moved forward before the comparison, so one mismatch is not reported again on the next
    // frame.
    stolen_ = thieves->stolenTotal();
    if (static_cast<double>(took) != lost) {
        return RuleBreak{"theft.amount", "the robbery counts " + std::to_string(took) +
                                             " stolen but the drawers and hands lost " +
                                             std::to_string(static_cast<long long>(lost))};
    }
    if (took > 0 && thieves->isEmployeHired) {
        return RuleBreak{"theft.guarded",
                         "thieves took " + std::to_string(took) + " with guards hired"};
    }
    const int started = thieves->robberies() - robberies_;
    robberies_ = thieves->robberies();
    if (started > 0) {
        const int day = Today(scene);
        robbedOnDay_[day] += started;
        // A new day starts at 0, so its first robbery gives 1 and passes; two that start between
        // checks give 2 and break the rule at once.
        if (robbedOnDay_[day] > 1) {
            return RuleBreak{"theft.once", "a robbery started again on day " + std::to_string(day) +
                                               " (" + std::to_string(robbedOnDay_[day]) +
                                               " that day)"};
        }
    }
    return std::nullopt;
}

}  // namespace vk
