// Describes the component kinds of level progression.
#include "platform/core/reflect.h"

namespace vk {

void RegisterLevelKinds() {}

}  // namespace vk
