// Describes the component kinds of customers and their queues.
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "platform/core/reflect.h"

namespace vk {

void RegisterQueueKinds() {
    RegisterCustomerState();
    TypeOf<CustomerManager>();
    TypeOf<CustomerAI>();
}

}  // namespace vk
