#pragma once

namespace vk {

// The department a cash drawer serves. What each one does is its row in cash/departments.h.
enum class Countertype {
    Deposit = 0,
    WithDraw = 1,
    GiveLoan = 2,
    LoanRecovery = 3,
    BillPay = 4,
    BankVault = 5,
    GeneratedCashTable = 6,
    Investment = 7,
};

}  // namespace vk
