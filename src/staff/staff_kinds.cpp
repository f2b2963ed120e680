// Describes the component kinds of staff.
#include "platform/core/reflect.h"

namespace vk {

void RegisterStaffKinds() {}

}  // namespace vk
