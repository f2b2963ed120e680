/*
 * Publishes the spawner under string names for content, scripts and scene controls. Settings that
 * may be changed go out as fields or properties, while queues and counts are read-only, so through
 * these names a queue changes only by the bound operations, which keep its rules. The department
 * loops take each name from the department's table row, one kind of value per loop.
 */
#include <vector>

#include "customers/customer_ai.h"
#include "customers/customer_manager.h"

namespace vk {

namespace {

// Copies the deque into a vector, front first, so a reader gets a snapshot and cannot reorder the
// queue through it. The customers pointed to are still the live ones.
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
        .field("spawnInterval", &M::spawnInterval);
    // Each department's capacity, queue and spot row under the names of its row.
    for (Countertype d : kCustomerDepartments) {
        // This is the raw setting, not the number admitted: with a capacity of 5 and 3 spots it
        // reads 5, while CapacityOf gives 3.
        t.property(
            DepartmentOf(d).capacityField, [d](const M& m) { return m.capacities[d]; },
            [d](M& m, int value) { m.capacities[d] = value; });
    }
    for (Countertype d : kCustomerDepartments) {
        t.readonly(DepartmentOf(d).queueField, [d](const M& m) { return Listed(m.queues[d]); });
    }
    for (Countertype d : kCustomerDepartments) {
        // Setting a row replaces all its spots at once, and the next CapacityOf call counts the
        // new ones.
        t.property(
            DepartmentOf(d).spotsField, [d](const M& m) { return m.spotRows[d]; },
            [d](M& m, const std::vector<GameObject*>& row) { m.spotRows[d] = row; });
    }
    t.field("Rotationpoints", &M::Rotationpoints)
        .field("allowCustomers", &M::allowCustomers)
        .field("bankopen_already", &M::bankopen_already)
        .field("curruntDealingCustomer", &M::curruntDealingCustomer);
    for (Countertype d : kCustomerDepartments) {
        // The number is taken from the queue at each read, so there is no stored count to keep in
        // step.
        t.readonly(DepartmentOf(d).countField, [d](const M& m) { return m.CountOf(d); });
    }
    t.readonly("SpawnLoopRunning", [](const M& m) { return m.SpawnLoopRunning(); })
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
