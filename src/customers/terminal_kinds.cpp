// Describes the component kinds of the desk terminal.
#include "platform/core/reflect.h"

namespace vk {

void RegisterTerminalKinds() {}

}  // namespace vk
