// Describes the component kinds of the interaction points.
#include "platform/core/reflect.h"

namespace vk {

void RegisterInteractionKinds() {}

}  // namespace vk
