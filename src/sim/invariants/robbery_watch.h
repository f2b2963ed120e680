#pragma once

#include <map>
#include <optional>

#include "sim/invariants/rule_break.h"

namespace vk {

class MoneyLedger;
class MoneySnapshot;
class Scene;

// The thieves, frame by frame:
//   theft.amount   what the robbery says it took is exactly what the drawers and the hands
//                  lost to it, and it takes nothing from the vault or the cash total
//   theft.guarded  with guards hired nothing is stolen
//   theft.once     at most one robbery a day, also across a restart on the same day
// (No drawer below 0 is money.limit's.)
class RobberyWatch {
  public:
    // A newly loaded scene: its counts start afresh; the days robbed are kept.
    void Reset(Scene& scene);
    std::optional<RuleBreak> Check(Scene& scene, const MoneySnapshot& after,
                                   const MoneyLedger& ledger);

  private:
    int robberies_ = 0;
    int stolen_ = 0;
    std::map<int, int> robbedOnDay_;
};

}  // namespace vk
