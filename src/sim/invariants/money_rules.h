#pragma once

#include <optional>

#include "sim/invariants/rule_break.h"

namespace vk {

class MoneyLedger;
class MoneySnapshot;
class SaveStore;

// The money rules of one frame, from the pools as the frame found them (`before`) and left
// them (`after`) and the moves their owners reported meanwhile:
//   money.explained  every pool changed by exactly the moves reported for it
//   money.balance    each named operation balances: a carried bundle leaves one place for
//                    another, a served customer's fee reaches the vault and the cash total
//                    together, a purchase takes from both
//   money.booked     outside those operations the vault only takes what the cash total takes
//                    too, and pays out nothing
//   money.limit      no drawer below 0 or filled past its limit, the cash total not below 0,
//                    the carried stack within its limit
//   money.bundles    the carried amount is whole bundles of 500
//   money.saved      what each pool holds is what its saved key holds
//   money.gold       gold only grows, by whole bars (see cash_beyond_desks_rules.h)
std::optional<RuleBreak> CheckMoneyRules(const MoneySnapshot& before, const MoneySnapshot& after,
                                         const MoneyLedger& ledger, const SaveStore* store);

}  // namespace vk
