/*
 * Carries out one customer's transaction at a counter: it moves the money, charges the desk's fee,
 * then gives level points and any reward bonus. The department's row steers this, its flow
 * choosing deposit or withdrawal and its fee choosing a tax method from a table. The tax methods
 * ask FeeChargeable first and then add to the bank's totals, leaving the drawer's Money as it is.
 * Bonuses go to the vault and the score, not to the counter that served.
 */
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "cash/cash_links.h"
#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/bank_info.h"
#include "core/level_bar_handling.h"
#include "core/money_ledger.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "platform/base/log.h"
#include "platform/core/first_part.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"

namespace vk {

using namespace cash;

namespace {

constexpr int kWithdrawFeePercent = 5;
constexpr int kLoanFeePercent = 10;
constexpr int kBillFeePercent = 5;
constexpr int kLevelPointsPerCustomer = 100;

}  // namespace

void Counter::PerformOperation(int amount) {
    // Lives to the end of the method, so the fee and the bonuses fall within the same scope as the
    // main move.
    const MoneyScope served(scene(), "PerformOperation", this, amount);
    const DepartmentRow& row = DepartmentOf(Department);
    if (row.flow == MoneyFlow::In) {
        TryDeposit(amount, MoneyReason::Served);
        ChargeFee(row.fee, amount);
    } else if (row.flow == MoneyFlow::Out) {
        // No payout, no fee: a refused withdrawal must not earn the bank anything.
        if (TryWithdraw(amount, MoneyReason::Served)) ChargeFee(row.fee, amount);
    } else {
        log().Warning("PerformOperation failed: " + gameObject().name + " serves no customers.");
        // Leaving here keeps a counter that serves nobody from earning level points or bonuses.
        return;
    }

    if (auto* bar = FirstPart<LevelBarHandling>(scene())) bar->AddPoints(kLevelPointsPerCustomer);
    if (auto* rack = scene().Instance<RackManager>()) {
        // The two flags are independent; with both set, both bonuses are paid.
        if (rack->DoubleRewarad) PayBonus(rack->CashReward);
        if (rack->TrippleRewarad) PayBonus(rack->CashReward_3x);
    }
}

void Counter::ChargeFee(FeeRule fee, int amount) {
    // Indexed by FeeRule.
    static constexpr void (Counter::*kFees[])(int) = {nullptr, &Counter::WithdrawTax,
                                                      &Counter::LoanTax, &Counter::BillTax};
    // The table order must follow the FeeRule values. The null first entry means no fee, and a
    // value past the end is ignored.
    const auto i = static_cast<std::size_t>(fee);
    if (i < std::size(kFees) && kFees[i]) (this->*kFees[i])(amount);
}

void Counter::PayBonus(int amount) {
    auto* rack = scene().Instance<RackManager>();
    Counter* vault = rack ? rack->Vault : nullptr;
    auto* score = scene().Instance<ScoreManager>();
    if (!vault || !score) return;
    // CanDeposit has to run just before Depositlimit is read, as the flag carries its answer. If
    // the vault cannot take the bonus, no score points are given either.
    vault->CanDeposit(amount);
    if (!vault->Depositlimit) return;
    vault->DepositFor(amount, MoneyReason::Reward);
    score->AddPointsFor(static_cast<float>(amount), MoneyReason::Reward);
}

bool Counter::FeeChargeable(const char* fee, int amount) const {
    const std::string what = fee;
    if (Islocked()) {
        log().Info(what + " failed: Counter Is locked.");
        return false;
    }
    if (amount < 0) {
        log().Info(what + " failed: Amount is negative.");
        return false;
    }
    // Added in 64 bits so that a large amount cannot overflow. With a limit of 5000, a deposit of
    // 600 that brought the drawer to 4500 earns no fee, since 4500 + 600 is 5100.
    if (static_cast<std::int64_t>(Money) + amount > MoneyLimit) {
        log().Info(what + " failed: Exceeds money limit.");
        return false;
    }
    return true;
}

// The fee test looks at the drawer after it has already moved: on the deposit-type desks a
// fee is only charged while the drawer could take the same amount once more; on the
// withdrawal desk it compares the money from before the payout with the limit.
void Counter::WithdrawTax(int amount) {
    if (!FeeChargeable("WithdrawlTax", amount)) return;
    if (auto* bank = scene().Instance<BankInfo>()) {
        bank->AddWithdrawTax(PercentOf(amount, kWithdrawFeePercent));
    }
}

void Counter::LoanTax(int amount) {
    if (!FeeChargeable("LoanTax", amount)) return;
    if (auto* bank = scene().Instance<BankInfo>()) {
        bank->AddLoanTax(PercentOf(amount, kLoanFeePercent));
    }
}

void Counter::BillTax(int amount) {
    if (!FeeChargeable("BillTax", amount)) return;
    // The amount is split without remainder: for 200 the fee is 10 and the bill return 190.
    const int fee = PercentOf(amount, kBillFeePercent);
    if (SaveStore* store = services().store) {
        // The running total takes the whole amount, fee included, and stops at the int maximum.
        // ClearBillDebt sets it back to 0.
        store->StoreInt("TBillAmount",
                        SaturatingAdd(LoadSavedInt(*this, "TBillAmount", 0), amount));
    }
    if (auto* bank = scene().Instance<BankInfo>()) {
        bank->AddBillReturn(amount - fee);
        bank->Update_TotalTaxofBill(fee);
    }
}

}  // namespace vk
