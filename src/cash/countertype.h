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

// The six departments customers come to, in the order the queues are cleared and listed.
inline constexpr Countertype kCustomerDepartments[] = {
    Countertype::Deposit,      Countertype::WithDraw, Countertype::GiveLoan,
    Countertype::LoanRecovery, Countertype::BillPay,  Countertype::Investment};

// The department's queue as messages name it ("the loan-recovery queue").
inline const char* QueueName(Countertype d) {
    switch (d) {
        case Countertype::Deposit:
            return "deposit";
        case Countertype::WithDraw:
            return "withdrawal";
        case Countertype::GiveLoan:
            return "loan";
        case Countertype::LoanRecovery:
            return "loan-recovery";
        case Countertype::BillPay:
            return "bill-payment";
        case Countertype::Investment:
            return "investment";
        default:
            return "no";
    }
}

// The department's name as content files write it ("WithDraw"), for messages and test traces.
inline const char* CountertypeName(Countertype d) {
    switch (d) {
        case Countertype::Deposit:
            return "Deposit";
        case Countertype::WithDraw:
            return "WithDraw";
        case Countertype::GiveLoan:
            return "GiveLoan";
        case Countertype::LoanRecovery:
            return "LoanRecovery";
        case Countertype::BillPay:
            return "BillPay";
        case Countertype::BankVault:
            return "BankVault";
        case Countertype::GeneratedCashTable:
            return "GeneratedCashTable";
        case Countertype::Investment:
            return "Investment";
    }
    return "unknown department";
}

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
