// Describes the component kinds of doors, the entrance scanner and the sign.
#include "platform/core/reflect.h"

namespace vk {

void RegisterDoorKinds() {}

}  // namespace vk
