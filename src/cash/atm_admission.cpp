// The ATM's stream follows the bank customers' spawner: it runs while the bank admits them.

#include "cash/atm_customer_manager.h"
#include "core/game_events.h"
#include "platform/core/scene.h"

namespace vk {

bool ATMCustomerManager::CustomersAdmitted() const {
    bool admitted = false;
    scene().events().Publish(CustomersAdmittedAsked{&admitted});
    return admitted;
}

}  // namespace vk
