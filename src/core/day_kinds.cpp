// Describes the component kinds of the working day.
#include "core/timer_and_health_manager.h"
#include "platform/core/reflect.h"

namespace vk {

void RegisterDayKinds() {
    TypeOf<TimerAndHealthManager>();
}

}  // namespace vk
