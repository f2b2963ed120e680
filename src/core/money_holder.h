#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "core/money_ledger.h"

namespace vk {

class Component;

inline constexpr std::int64_t kNoMoneyLimit = std::numeric_limits<std::int64_t>::max();

// Something that holds whole dollars of the bank's money: a drawer, the cash total, the
// carried stack, the ATM, and whatever later parts add (gold, cars, stocks, thieves). Its
// amount changes only through MoveMoney, which checks the move, applies it on both sides and
// records it in the ledger; the holder only says what it holds and stores a checked change.
class MoneyHolder {
  public:
    virtual ~MoneyHolder() = default;

    virtual MoneyPool MoneyKind() const = 0;
    // The component that owns the amount: the ledger and the invariant checks key on it.
    virtual const Component& MoneyOwner() const = 0;
    virtual std::int64_t MoneyHeld() const = 0;
    // The most it may hold; kNoMoneyLimit when it has no limit.
    virtual std::int64_t MoneyCapacity() const { return kNoMoneyLimit; }
    // Where the owner saves the amount, for the checks that compare memory with the save;
    // empty when it saves none.
    virtual std::string MoneySavedKey() const { return {}; }
    virtual bool MoneySavedAsFloat() const { return false; }
    // The owner's own reasons to refuse (a locked drawer), beyond amount and room: empty when
    // the move may go ahead, otherwise why not.
    virtual std::string MoneyRefusal(bool giving, std::int64_t amount) const {
        (void)giving;
        (void)amount;
        return {};
    }

  protected:
    friend struct MoneyMoveAccess;
    // Stores a change MoveMoney has checked (held + delta lies within 0..capacity): the owner
    // keeps it, saves it and refreshes its displays.
    virtual void ApplyMoney(std::int64_t delta) = 0;
};

}  // namespace vk
