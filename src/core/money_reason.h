#pragma once

namespace vk {

// Why money moved. Every move names one, so the ledger, the bot's report and the invariant
// checks can tell a fee from a purchase. New flows add a row here and to MoneyReasonName.
enum class MoneyReason {
    Deposit,      // a drawer's own Deposit operation (its counterpart moves separately)
    Withdraw,     // a drawer's own WithDraw operation
    CashGain,     // the cash total's AddPoints
    CashSpend,    // the cash total's Subpoint
    Carry,        // the carried stack set by its owner
    Pick,         // a bundle off a drawer into the hands
    Drop,         // a bundle from the hands into a drawer
    Delivery,     // the carried stack delivered to the vault after a video
    AtmDeposit,   // a bundle from the hands into the ATM
    AtmWithdraw,  // cash a customer takes out of the ATM
    Served,       // a customer's amount across a desk
    Fee,          // a customer's fee, paid into the vault
    Purchase,     // the player spends cash: unlocks, limits, hires, store orders
    Charge,       // the bank is charged: cleaning, staff, bills due at day end
    Reward,       // a video, daily or spin reward
    Grant,        // new money the design hands out (first start, onboarding bonus)
    Refill,       // a drawer refilled after a video
    Generated,    // cash appearing on the generated-cash table
    GoldBuy,      // vault cash turned into gold
    GoldSell,     // gold turned back into cash
    CarBuy,       // a car bought for the showroom
    CarSale,      // a car sold
    Installment,  // an instalment paid on a sold car
    StockBuy,     // cash into stocks
    StockSell,    // stocks back into cash
    Theft,        // thieves carry money off
    Recovered,    // money taken back from thieves
    Debug,        // a developer key
};

// The reason's name as the ledger records it ("Deposit", "Fee", ...).
const char* MoneyReasonName(MoneyReason reason);

}  // namespace vk
