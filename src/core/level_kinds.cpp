// Describes the component kinds of level progression.
#include "core/level_bar_handling.h"
#include "core/level_up.h"
#include "platform/core/reflect.h"

namespace vk {

void RegisterLevelKinds() {
    TypeOf<LevelBarHandling>();
    TypeOf<LevelUp>();
}

}  // namespace vk
