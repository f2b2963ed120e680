/*
 * Ties each department to its desk component and its terminal buttons through one constant table.
 * The buttons are pointers to GameManager members, so a row can name them before any GameManager
 * exists.
 */
#include "customers/desk_departments.h"

#include <iterator>

#include "core/game_manager.h"
#include "customers/bill_pc_data.h"
#include "customers/deposit_data.h"
#include "customers/investment_pcdata.h"
#include "customers/loan_pc_data.h"
#include "customers/loan_recovery_pc.h"
#include "customers/withdrawpc.h"
#include "platform/core/scene.h"

namespace vk {

namespace {

// Converts each subclass pointer to DeskData*, giving all rows the same function type.
template <class T>
DeskData* Desk(Scene& scene) {
    return scene.Instance<T>();
}

using G = GameManager;

// Rows are found by position, so a new one must go at its Countertype's index; the assert below
// checks the count, not the order.
const DeskRow kDesks[] = {
    {&Desk<DepositData>, &G::b_NextCustomer_Deposit, &G::b_Unlimit_Deposit},
    {&Desk<Withdrawpc>, &G::b_NextCustomer_Withdraw, &G::b_MoneyFill_Withdraw},
    {&Desk<LoanPcData>, &G::b_NextCustomer_Loan, &G::b_MoneyFill_Loan},
    {&Desk<LoanRecoveryPc>, &G::b_NextCustomer_Loan_rec, &G::b_Unlimit_LoanRecover},
    {&Desk<BillPcData>, &G::b_NextCustomer_Bills, &G::b_Unlimit_Bills},
    {},  // BankVault
    {},  // GeneratedCashTable
    {&Desk<investment_pcdata>, &G::b_NextCustomer_Investment, nullptr},
};

static_assert(std::size(kDesks) == kDepartmentCount, "one desk row per department row");

}  // namespace

const DeskRow& DeskOf(Countertype department) {
    return kDesks[static_cast<std::size_t>(DepartmentOf(department).type)];
}

}  // namespace vk
