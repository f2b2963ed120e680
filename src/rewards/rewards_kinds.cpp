// Describes the component kinds of rewards and the loading panel.
#include "platform/core/reflect.h"

namespace vk {

void RegisterRewardsKinds() {}

}  // namespace vk
