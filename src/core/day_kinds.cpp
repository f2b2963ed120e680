// Describes the component kinds of the working day.
#include "platform/core/reflect.h"

namespace vk {

void RegisterDayKinds() {}

}  // namespace vk
