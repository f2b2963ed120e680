/*
 * Turns a MoneyReason into text by using its enum value as an index into a table of names.
 */
#include "core/money_reason.h"

#include <array>
#include <cstddef>

namespace vk {
namespace {

// The order must follow the enum. The assertion below compares only the count, so two swapped
// names would still compile and mislabel the records.
constexpr std::array kNames{
    "Deposit",  "Withdraw",    "CashGain",    "CashSpend", "Carry",   "Pick",      "Drop",
    "Delivery", "AtmDeposit",  "AtmWithdraw", "Served",    "Fee",     "Purchase",  "Charge",
    "Reward",   "Grant",       "Refill",      "Generated", "GoldBuy", "GoldSell",  "CarBuy",
    "CarSale",  "Installment", "StockBuy",    "StockSell", "Theft",   "Recovered", "Debug",
};
static_assert(kNames.size() == static_cast<std::size_t>(MoneyReason::Debug) + 1,
              "one name per reason");

}  // namespace

const char* MoneyReasonName(MoneyReason reason) {
    const auto i = static_cast<std::size_t>(reason);
    return i < kNames.size() ? kNames[i] : "?";
}

}  // namespace vk
