// Describes the component kinds of customers and their queues.
#include "platform/core/reflect.h"

namespace vk {

void RegisterQueueKinds() {}

}  // namespace vk
