#pragma once

#include <cstdint>

#include "core/money_holder.h"
#include "core/money_reason.h"

namespace vk {

class Scene;

enum class MoneyMoveResult {
    Moved,
    BadAmount,   // negative
    NotEnough,   // the giver holds less
    NoRoom,      // the taker would pass its limit
    Refused,     // the owner's own rule (a locked drawer)
    SameHolder,  // from and to are one holder
};

const char* MoneyMoveResultName(MoneyMoveResult result);

// The one way money moves: `amount` whole dollars from `from` to `to`, for `why`. A null end
// is the outside world (a customer's fee, a reward, a supplier). Either both sides change or
// neither does; a refused move writes one log line and changes nothing. Both sides land in the
// scene's ledger when a checker keeps one.
MoneyMoveResult MoveMoney(Scene& scene, MoneyHolder* from, MoneyHolder* to, std::int64_t amount,
                          MoneyReason why);

// Whether MoveMoney would move it, without moving or logging.
MoneyMoveResult CheckMoneyMove(const MoneyHolder* from, const MoneyHolder* to, std::int64_t amount);

}  // namespace vk
