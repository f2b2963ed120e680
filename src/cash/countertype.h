#pragma once

#include "platform/core/reflect.h"

namespace vk {

// The department a cash drawer serves. Customer departments are 0 to 4 and 7.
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

// Makes the department names known to content files, scenarios and the inspector.
inline void RegisterCountertype() {
    RegisterEnum<Countertype>("Countertype", {{"Deposit", 0},
                                              {"WithDraw", 1},
                                              {"GiveLoan", 2},
                                              {"LoanRecovery", 3},
                                              {"BillPay", 4},
                                              {"BankVault", 5},
                                              {"GeneratedCashTable", 6},
                                              {"Investment", 7}});
}

}  // namespace vk
