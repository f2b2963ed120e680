// The ATM's stream follows the bank customers' spawner: it runs while the bank admits them.

#include "cash/atm_customer_manager.h"
#include "customers/customer_manager.h"
#include "platform/core/scene.h"

namespace vk {

bool ATMCustomerManager::CustomersAdmitted() const {
    const auto* spawner = scene().Instance<CustomerManager>();
    return spawner && spawner->allowCustomers;
}

}  // namespace vk
