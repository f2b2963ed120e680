#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "cash/countertype.h"
#include "platform/core/reflect.h"

// The department table: what each department of the bank is and does, one row per
// department, indexed by its Countertype value. Code asks the row instead of switching on the
// department, so a new desk (the ATM, the car buyers, ...) is a new row here.

namespace vk {

// Which way money goes between the customer and the desk.
enum class MoneyFlow {
    None,  // no customers (the vault, the generated-cash table)
    In,    // the customer brings money
    Out,   // the customer takes money
};

// The fee a served customer pays; each is charged by its own counter operation.
enum class FeeRule { None, Withdrawal, Loan, Bill };

// The ledger line a served customer adds to (amount and one customer); None where the fee
// books the customer itself (bills) or nothing is kept (investment).
enum class LedgerEntry { None, Deposit, Withdrawal, Loan, LoanRecovery };

struct DepartmentRow {
    Countertype type = Countertype::BankVault;
    const char* name = "";         // as content files write it ("WithDraw")
    const char* queueName = "no";  // as messages name its queue ("the loan-recovery queue")
    bool customers = false;        // customers come to it: a queue, spots and a terminal screen
    int facing = -1;               // its anchor in CustomerManager.Rotationpoints
    int clearRank = -1;            // the order in which the clearing video empties the queues
    MoneyFlow flow = MoneyFlow::None;
    // Served through its drawer; the investment desk moves its pool instead.
    bool drawer = true;
    FeeRule fee = FeeRule::None;
    LedgerEntry ledger = LedgerEntry::None;
    // The drawer moves and the ledger books when the served customer leaves the desk (after
    // the half-second pause) instead of when the service starts.
    bool movesOnLeaving = false;
    bool booksOnLeaving = false;
    // The loan desk's money sound comes with the payout, not before it.
    bool soundWithPayout = false;
    // The customer says thank you (or hmm) when served.
    bool thanks = false;
    // A waiting customer turns back to the desk; the investment customer keeps its facing.
    bool refaces = false;
    // A served customer ends the first-deposit guide ("FirstAmount").
    bool endsGuide = false;
    // What a hired cashier serves; 0: never served by a cashier.
    int cashierAmount = 0;

    // The registry names of the department's own fields, which content and scenarios use.
    const char* capacityField = nullptr;  // CustomerManager
    const char* queueField = nullptr;
    const char* countField = nullptr;
    const char* spotsField = nullptr;
    const char* indexField = nullptr;  // CustomerAI
    const char* positionField = nullptr;
    const char* enteredField = nullptr;  // PcManager
};

inline constexpr DepartmentRow kDepartments[] = {
    {.type = Countertype::Deposit,
     .name = "Deposit",
     .queueName = "deposit",
     .customers = true,
     .facing = 0,
     .clearRank = 0,
     .flow = MoneyFlow::In,
     .ledger = LedgerEntry::Deposit,
     .booksOnLeaving = true,
     .thanks = true,
     .refaces = true,
     .endsGuide = true,
     .cashierAmount = 500,
     .capacityField = "maxCustomers",
     .queueField = "activeCustomers",
     .countField = "ActiveCustomers",
     .spotsField = "BillingPoints",
     .indexField = "CurruntIndex",
     .positionField = "BillingPosition",
     .enteredField = "EnteredAmount_Atm"},
    {.type = Countertype::WithDraw,
     .name = "WithDraw",
     .queueName = "withdrawal",
     .customers = true,
     .facing = 1,
     .clearRank = 3,
     .flow = MoneyFlow::Out,
     .fee = FeeRule::Withdrawal,
     .ledger = LedgerEntry::Withdrawal,
     .movesOnLeaving = true,
     .booksOnLeaving = true,
     .thanks = true,
     .refaces = true,
     .cashierAmount = 250,
     .capacityField = "maxWithdrawCustomers",
     .queueField = "activeWithdrawCustomers",
     .countField = "ActiveWithdrawCustomers",
     .spotsField = "WithdrawPoints",
     .indexField = "CurruntWithdrawIndex",
     .positionField = "WithdrawPosition",
     .enteredField = "EnteredWithdrawAmount"},
    {.type = Countertype::GiveLoan,
     .name = "GiveLoan",
     .queueName = "loan",
     .customers = true,
     .facing = 2,
     .clearRank = 1,
     .flow = MoneyFlow::Out,
     .ledger = LedgerEntry::Loan,
     .soundWithPayout = true,
     .thanks = true,
     .refaces = true,
     .cashierAmount = 250,
     .capacityField = "maxLoanCustomers",
     .queueField = "activeLoanCustomers",
     .countField = "ActiveLoanCustomers",
     .spotsField = "LoanPoints",
     .indexField = "CurruntLoanIndex",
     .positionField = "LoanPosition",
     .enteredField = "EnteredLoanAmount"},
    {.type = Countertype::LoanRecovery,
     .name = "LoanRecovery",
     .queueName = "loan-recovery",
     .customers = true,
     .facing = 3,
     .clearRank = 2,
     .flow = MoneyFlow::In,
     .fee = FeeRule::Loan,
     .ledger = LedgerEntry::LoanRecovery,
     .thanks = true,
     .refaces = true,
     .endsGuide = true,
     .cashierAmount = 500,
     .capacityField = "maxLoanRecCustomers",
     .queueField = "activeLoanRecCustomers",
     .countField = "ActiveLoanRecCustomers",
     .spotsField = "LoanRecPoints",
     .indexField = "CurruntLoanRecIndex",
     .positionField = "LoanRecPosition",
     .enteredField = "EnteredLoanRecAmount"},
    {.type = Countertype::BillPay,
     .name = "BillPay",
     .queueName = "bill-payment",
     .customers = true,
     .facing = 4,
     .clearRank = 4,
     .flow = MoneyFlow::In,
     .fee = FeeRule::Bill,
     .thanks = true,
     .refaces = true,
     .endsGuide = true,
     .cashierAmount = 500,
     .capacityField = "maxBillCustomers",
     .queueField = "activeBillCustomers",
     .countField = "ActiveBillCustomers",
     .spotsField = "BillPoints",
     .indexField = "CurruntBillIndex",
     .positionField = "BillPosition",
     .enteredField = "EnteredBillAmount"},
    {.type = Countertype::BankVault, .name = "BankVault"},
    {.type = Countertype::GeneratedCashTable, .name = "GeneratedCashTable"},
    {.type = Countertype::Investment,
     .name = "Investment",
     .queueName = "investment",
     .customers = true,
     .facing = 5,
     .clearRank = 5,
     .flow = MoneyFlow::In,
     .drawer = false,
     .capacityField = "maxInvestmentCustomers",
     .queueField = "activeInvestmentCustomers",
     .countField = "ActiveInvestmentCustomers",
     .spotsField = "InvestPoints",
     .indexField = "CurruntInvestmentIndex",
     .positionField = "InvestmentPosition",
     .enteredField = "EnteredInvestmentAmount"},
};

inline constexpr std::size_t kDepartmentCount = std::size(kDepartments);

namespace departments_detail {

constexpr bool RowsInOrder() {
    for (std::size_t i = 0; i < kDepartmentCount; ++i) {
        if (static_cast<std::size_t>(kDepartments[i].type) != i) return false;
    }
    return true;
}

constexpr std::size_t CustomerRowCount() {
    std::size_t n = 0;
    for (const DepartmentRow& row : kDepartments) n += row.customers ? 1 : 0;
    return n;
}

// Each customer department has its own clearing rank and facing anchor, both below the number
// of customer departments.
constexpr bool SlotsDistinct(int DepartmentRow::*slot) {
    const auto count = static_cast<int>(CustomerRowCount());
    for (std::size_t i = 0; i < kDepartmentCount; ++i) {
        const DepartmentRow& a = kDepartments[i];
        if (!a.customers) continue;
        if (a.*slot < 0 || a.*slot >= count) return false;
        for (std::size_t j = i + 1; j < kDepartmentCount; ++j) {
            const DepartmentRow& b = kDepartments[j];
            if (b.customers && b.*slot == a.*slot) return false;
        }
    }
    return true;
}

}  // namespace departments_detail

static_assert(departments_detail::RowsInOrder(), "row i of the department table is Countertype i");
static_assert(departments_detail::SlotsDistinct(&DepartmentRow::clearRank),
              "every customer department is cleared, once");
static_assert(departments_detail::SlotsDistinct(&DepartmentRow::facing),
              "every customer department faces its own anchor");

// True for a value inside the table (a content file may hold any number).
constexpr bool IsDepartment(Countertype d) {
    return static_cast<std::size_t>(d) < kDepartmentCount;
}

// The row of a department; an unknown value reads as the vault's row (no customers, no money).
constexpr const DepartmentRow& DepartmentOf(Countertype d) {
    return IsDepartment(d) ? kDepartments[static_cast<std::size_t>(d)]
                           : kDepartments[static_cast<std::size_t>(Countertype::BankVault)];
}

constexpr bool IsCustomerDepartment(Countertype d) {
    return DepartmentOf(d).customers;
}

// The customer pays money in (deposit, loan recovery, bills, investment) or the desk pays it
// out to the customer (withdrawal, loan).
constexpr bool PaysIn(Countertype d) {
    return DepartmentOf(d).flow == MoneyFlow::In;
}
constexpr bool PaysOut(Countertype d) {
    return DepartmentOf(d).flow == MoneyFlow::Out;
}
// A drawer that customers fill (deposit, loan recovery, bills).
constexpr bool FilledByCustomers(Countertype d) {
    return PaysIn(d) && DepartmentOf(d).drawer;
}

// The departments customers come to, in table order: the order the queues are listed.
inline constexpr auto kCustomerDepartments = [] {
    std::array<Countertype, departments_detail::CustomerRowCount()> out{};
    std::size_t n = 0;
    for (const DepartmentRow& row : kDepartments) {
        if (row.customers) out[n++] = row.type;
    }
    return out;
}();

// The same in the order the clearing video empties them.
inline constexpr auto kClearingOrder = [] {
    std::array<Countertype, departments_detail::CustomerRowCount()> out{};
    for (const DepartmentRow& row : kDepartments) {
        if (row.customers) out[static_cast<std::size_t>(row.clearRank)] = row.type;
    }
    return out;
}();

// The department's queue as messages name it ("the loan-recovery queue").
constexpr const char* QueueName(Countertype d) {
    return DepartmentOf(d).queueName;
}

// The department's name as content files write it ("WithDraw"), for messages and test traces.
constexpr const char* CountertypeName(Countertype d) {
    return IsDepartment(d) ? DepartmentOf(d).name : "unknown department";
}

// Makes the department names known to content files, scenarios and the inspector.
inline void RegisterCountertype() {
    std::vector<std::pair<std::string, int>> names;
    for (const DepartmentRow& row : kDepartments) {
        names.emplace_back(row.name, static_cast<int>(row.type));
    }
    RegisterEnum<Countertype>("Countertype", std::move(names));
}

// Per-department state, one slot per row, read and written by department.
template <class T>
class PerDepartment {
  public:
    PerDepartment() = default;
    explicit PerDepartment(const T& value) { slots_.fill(value); }

    // Callers pass a department of the table (IsDepartment); an unknown value reaches the
    // vault's slot, which no customer code uses.
    T& operator[](Countertype d) { return slots_[Slot(d)]; }
    const T& operator[](Countertype d) const { return slots_[Slot(d)]; }
    auto begin() { return slots_.begin(); }
    auto end() { return slots_.end(); }
    auto begin() const { return slots_.begin(); }
    auto end() const { return slots_.end(); }

  private:
    static constexpr std::size_t Slot(Countertype d) {
        return static_cast<std::size_t>(DepartmentOf(d).type);
    }
    std::array<T, kDepartmentCount> slots_{};
};

}  // namespace vk
