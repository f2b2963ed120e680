/*
 * Moves whole dollars by checking both ends first and changing them only when every check has
 * passed. CheckMoneyMove gives the verdict; MoveMoney either logs a failure and returns it, or
 * applies the change to the giver, then to the taker. Each side gets its own ledger record if the
 * scene holds a ledger. A null holder has no amount, limit or refusal to check.
 */
#include "core/money_move.h"

#include <string>

#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace vk {

// MoneyHolder names this struct as a friend, which opens the protected ApplyMoney to MoveMoney. It
// checks nothing itself, so call it only after CheckMoneyMove has returned Moved.
struct MoneyMoveAccess {
    static void Apply(MoneyHolder& h, std::int64_t delta) { h.ApplyMoney(delta); }
};

namespace {

// What a holder may still take; a holder that somehow holds less than nothing counts as empty.
std::int64_t Room(const MoneyHolder& h) {
    const std::int64_t held = h.MoneyHeld() > 0 ? h.MoneyHeld() : 0;
    const std::int64_t cap = h.MoneyCapacity();
    // Counting held from 0 also prevents overflow, since kNoMoneyLimit minus a negative amount
    // would not fit. With a limit of 100, a holder at -20 has room for 100, and one at 130 has
    // room for 0.
    return cap > held ? cap - held : 0;
}

std::string Where(const MoneyHolder* h) {
    return h ? h->MoneyOwner().gameObject().Path() : std::string("outside");
}

void Record(Scene& scene, const MoneyHolder* h, std::int64_t delta, MoneyReason why) {
    auto* ledger = scene.FindSystem<MoneyLedger>();
    if (!ledger) return;
    ledger->Record(h ? h->MoneyKind() : MoneyPool::Outside, h ? &h->MoneyOwner() : nullptr,
                   static_cast<double>(delta), MoneyReasonName(why));
}

}  // namespace

const char* MoneyMoveResultName(MoneyMoveResult result) {
    switch (result) {
        case MoneyMoveResult::Moved:
            return "moved";
        case MoneyMoveResult::BadAmount:
            return "negative amount";
        case MoneyMoveResult::NotEnough:
            return "not enough money";
        case MoneyMoveResult::NoRoom:
            return "exceeds money limit";
        case MoneyMoveResult::Refused:
            return "refused";
        case MoneyMoveResult::SameHolder:
            return "same holder";
    }
    return "?";
}

MoneyMoveResult CheckMoneyMove(const MoneyHolder* from, const MoneyHolder* to,
                               std::int64_t amount) {
    // The order decides which result is reported when several apply: an owner's refusal hides a
    // lack of money, and a lack of money hides a lack of room.
    if (amount < 0) return MoneyMoveResult::BadAmount;
    if (from == to) return MoneyMoveResult::SameHolder;  // also outside to outside
    if (from && !from->MoneyRefusal(true, amount).empty()) return MoneyMoveResult::Refused;
    if (to && !to->MoneyRefusal(false, amount).empty()) return MoneyMoveResult::Refused;
    if (from && from->MoneyHeld() < amount) return MoneyMoveResult::NotEnough;
    if (to && Room(*to) < amount) return MoneyMoveResult::NoRoom;
    return MoneyMoveResult::Moved;
}

MoneyMoveResult MoveMoney(Scene& scene, MoneyHolder* from, MoneyHolder* to, std::int64_t amount,
                          MoneyReason why) {
    const MoneyMoveResult check = CheckMoneyMove(from, to, amount);
    if (check != MoneyMoveResult::Moved) {
        std::string detail = MoneyMoveResultName(check);
        if (check == MoneyMoveResult::Refused) {
            const std::string a = from ? from->MoneyRefusal(true, amount) : std::string();
            // The owners are asked again for their wording, giver first as in the check. If the
            // giver gives no reason, the taker must have refused, so `to` is not null here. This
            // relies on MoneyRefusal answering the same way twice.
            detail = !a.empty() ? a : to->MoneyRefusal(false, amount);
        }
        const MoneyHolder* side = from ? from : to;
        // With both ends outside there is no component to log through, so the failure is only
        // returned.
        if (!side) return check;
        side->MoneyOwner().log().Info(std::string("Money move failed: ") + MoneyReasonName(why) +
                                      " of " + std::to_string(amount) + " from " + Where(from) +
                                      " to " + Where(to) + ": " + detail + ".");
        return check;
    }
    // A zero move that passes the checks counts as moved, but no holder is called and nothing is
    // recorded.
    if (amount == 0) return MoneyMoveResult::Moved;
    if (from) MoneyMoveAccess::Apply(*from, -amount);
    // The outside is recorded too, so a move of 50 leaves -50 and +50, which sum to zero.
    Record(scene, from, -amount, why);
    if (to) MoneyMoveAccess::Apply(*to, amount);
    Record(scene, to, amount, why);
    return MoneyMoveResult::Moved;
}

}  // namespace vk
