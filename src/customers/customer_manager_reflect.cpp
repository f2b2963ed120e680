#include <vector>

#include "customers/customer_ai.h"
#include "customers/customer_manager.h"

namespace vk {

namespace {

std::vector<CustomerAI*> Listed(const CustomerManager::Queue& q) {
    return {q.begin(), q.end()};
}

}  // namespace

void CustomerManager::Reflect(TypeBuilder<CustomerManager>& t) {
    RegisterCountertype();
    using M = CustomerManager;
    t.field("customerTemplates", &M::customerTemplates)
        .field("currentIndex", &M::currentIndex)
        .field("spawnPoints", &M::spawnPoints)
        .field("Endpoint", &M::Endpoint)
        .field("TokenPoint", &M::TokenPoint)
        .field("spawnInterval", &M::spawnInterval)
        .field("maxCustomers", &M::maxCustomers)
        .field("maxWithdrawCustomers", &M::maxWithdrawCustomers)
        .field("maxLoanCustomers", &M::maxLoanCustomers)
        .field("maxLoanRecCustomers", &M::maxLoanRecCustomers)
        .field("maxBillCustomers", &M::maxBillCustomers)
        .field("maxInvestmentCustomers", &M::maxInvestmentCustomers)
        .readonly("activeCustomers", [](const M& m) { return Listed(m.activeCustomers); })
        .readonly("activeWithdrawCustomers",
                  [](const M& m) { return Listed(m.activeWithdrawCustomers); })
        .readonly("activeLoanCustomers", [](const M& m) { return Listed(m.activeLoanCustomers); })
        .readonly("activeLoanRecCustomers",
                  [](const M& m) { return Listed(m.activeLoanRecCustomers); })
        .readonly("activeBillCustomers", [](const M& m) { return Listed(m.activeBillCustomers); })
        .readonly("activeInvestmentCustomers",
                  [](const M& m) { return Listed(m.activeInvestmentCustomers); })
        .field("BillingPoints", &M::BillingPoints)
        .field("WithdrawPoints", &M::WithdrawPoints)
        .field("LoanPoints", &M::LoanPoints)
        .field("LoanRecPoints", &M::LoanRecPoints)
        .field("BillPoints", &M::BillPoints)
        .field("InvestPoints", &M::InvestPoints)
        .field("Rotationpoints", &M::Rotationpoints)
        .field("allowCustomers", &M::allowCustomers)
        .field("bankopen_already", &M::bankopen_already)
        .field("curruntDealingCustomer", &M::curruntDealingCustomer)
        .readonly("ActiveCustomers", [](const M& m) { return m.ActiveCustomers(); })
        .readonly("ActiveWithdrawCustomers", [](const M& m) { return m.ActiveWithdrawCustomers(); })
        .readonly("ActiveLoanCustomers", [](const M& m) { return m.ActiveLoanCustomers(); })
        .readonly("ActiveLoanRecCustomers", [](const M& m) { return m.ActiveLoanRecCustomers(); })
        .readonly("ActiveBillCustomers", [](const M& m) { return m.ActiveBillCustomers(); })
        .readonly("ActiveInvestmentCustomers",
                  [](const M& m) { return m.ActiveInvestmentCustomers(); })
        .readonly("SpawnLoopRunning", [](const M& m) { return m.SpawnLoopRunning(); })
        .op("OpenShop", &M::OpenShop)
        .op("OpenShop_UserFlexibile", &M::OpenShop_UserFlexibile)
        .op("CloseShop", &M::CloseShop)
        .op("GetCurrunt_customer", &M::GetCurrunt_customer)
        .op("GetCurruntWithdraw_customer", &M::GetCurruntWithdraw_customer)
        .op("GetCurruntLoan_customer", &M::GetCurruntLoan_customer)
        .op("GetCurruntLoanRec_customer", &M::GetCurruntLoanRec_customer)
        .op("GetCurruntBill_customer", &M::GetCurruntBill_customer)
        .op("GetCurruntInvestment_customer", &M::GetCurruntInvestment_customer)
        .op("Drop_D", &M::Drop_D)
        .op("DropitemDeposit", &M::DropitemDeposit)
        .op("DropitemWithdraw", &M::DropitemWithdraw)
        .op("DropitemLoan", &M::DropitemLoan)
        .op("DropitemLoanRec", &M::DropitemLoanRec)
        .op("DropitemBill", &M::DropitemBill)
        .op("Givemoney", &M::Givemoney)
        .op("ClearAllCustomers", &M::ClearAllCustomers)
        // Scripts and controls name a queue by its department.
        .op("ClearCustomerQueue", &M::ClearDepartmentQueue)
        .op("ClearCustomerQueue_Installment", &M::ClearCustomerQueue_Installment)
        .op("SpawnCustomer", &M::SpawnCustomer)
        .op("Dequeue", &M::Dequeue)
        .op("ArrangeQueue", &M::ArrangeQueue);
}

}  // namespace vk
