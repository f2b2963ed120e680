/*
 * Makes a bank customer's data and operations reachable by name through the reflection builder.
 * Plain members are bound by pointer-to-member, while the per-department values go through small
 * getter and setter lambdas, because they sit in containers indexed by Countertype and take their
 * names from the department table. Values computed by a getter are offered read-only, and
 * operations are bound to the member functions themselves. No customer logic runs here; the code
 * only describes the type.
 */
#include "customers/customer_ai.h"
#include "platform/media/animator.h"
#include "platform/ui/text.h"

namespace vk {

void CustomerAI::Reflect(TypeBuilder<CustomerAI>& t) {
    // currentState holds an enum value, so the value names of that enum are registered along with
    // the type that uses it.
    RegisterCustomerState();
    RegisterCountertype();
    using C = CustomerAI;
    t.field("itemRacks", &C::itemRacks)
        .field("ShopingRack", &C::ShopingRack)
        .field("currentState", &C::currentState);
    // Each department's spot index and anchor under the names of its row.
    for (Countertype d : kCustomerDepartments) {
        // The department is captured by value, because the accessors are called after this loop
        // has ended and a captured reference to d would dangle by then. With d as Deposit, the
        // property touches spotIndices[Deposit] and no other slot.
        t.property(
            DepartmentOf(d).indexField, [d](const C& c) { return c.spotIndices[d]; },
            [d](C& c, int i) { c.spotIndices[d] = i; });
    }
    for (Countertype d : kCustomerDepartments) {
        // The setter replaces just the stored pointer of this department, and a null anchor is
        // stored like any other value.
        t.property(
            DepartmentOf(d).positionField, [d](const C& c) { return c.spotPositions[d]; },
            [d](C& c, GameObject* anchor) { c.spotPositions[d] = anchor; });
    }
    // The quoted names are what a lookup matches, odd spellings included, so renaming a member in
    // C++ must leave its string alone or callers that use the string stop finding it.
    t.field("TransactionTIme", &C::TransactionTIme)
        .field("NamesArray", &C::NamesArray)
        .field("AccountNo", &C::AccountNo)
        .field("AmountArray", &C::AmountArray)
        .field("Withdrawal_New_Array", &C::Withdrawal_New_Array)
        .field("DepositAmountArray", &C::DepositAmountArray)
        .field("Deposi_New_Array", &C::Deposi_New_Array)
        .field("DisplayAmount", &C::DisplayAmount)
        .field("ToDoText", &C::ToDoText)
        .field("Cash", &C::Cash)
        .field("Outline", &C::Outline)
        .field("cellphone", &C::cellphone)
        .field("Thankyou", &C::Thankyou)
        .field("hmm", &C::hmm)
        .field("animator", &C::animator)
        .readonly("Department", [](const C& c) { return c.Department(); })
        .readonly("SpotIndex", [](const C& c) { return c.SpotIndex(); })
        .readonly("IdlePose", [](const C& c) { return c.IdlePose(); })
        .op("SetItemRacks", &C::SetItemRacks)
        .op("GetToken", &C::GetToken)
        .op("CHeckRackStatus", &C::CHeckRackStatus)
        .op("DepositCustomerCheck", &C::DepositCustomerCheck)
        .op("WithdrawCustomerCheck", &C::WithdrawCustomerCheck)
        .op("LoanCustomerCheck", &C::LoanCustomerCheck)
        .op("LoanRecCustomerCheck", &C::LoanRecCustomerCheck)
        .op("BillCustomerCheck", &C::BillCustomerCheck)
        .op("InvesetmentCustomerCheck", &C::InvesetmentCustomerCheck)
        .op("SetPositionDeposit", &C::SetPositionDeposit)
        .op("SetPositionWithdraw", &C::SetPositionWithdraw)
        .op("SetPositionLoan", &C::SetPositionLoan)
        .op("SetPositionLoanRec", &C::SetPositionLoanRec)
        .op("SetPositionBill", &C::SetPositionBill)
        .op("SetPositionInvestment", &C::SetPositionInvestment)
        .op("SetBillingPoint", &C::SetBillingPoint)
        .op("SetWithdrawPoint", &C::SetWithdrawPoint)
        .op("SetLoanPoint", &C::SetLoanPoint)
        .op("SetLoanRecPoint", &C::SetLoanRecPoint)
        .op("SetBillPoint", &C::SetBillPoint)
        .op("SetInvestmentPoint", &C::SetInvestmentPoint)
        .op("GetBillingPoint", &C::GetBillingPoint)
        .op("GetWithdrawPoint", &C::GetWithdrawPoint)
        .op("GetLoanPoint", &C::GetLoanPoint)
        .op("GetLoanRecPoint", &C::GetLoanRecPoint)
        .op("GetBillPoint", &C::GetBillPoint)
        .op("GetInvestmentPoint", &C::GetInvestmentPoint)
        .op("RotateTowards", &C::RotateTowards)
        .op("GivingMoney", &C::GivingMoney)
        .op("DropItemDeposit", &C::DropItemDeposit)
        .op("DropItemWithdraw", &C::DropItemWithdraw)
        .op("DropItemLoan", &C::DropItemLoan)
        .op("DropItemLoanRec", &C::DropItemLoanRec)
        .op("DropItemBill", &C::DropItemBill)
        .op("GetReturnEndpoint", &C::GetReturnEndpoint)
        .op("Finish", &C::Finish);
}

}  // namespace vk
