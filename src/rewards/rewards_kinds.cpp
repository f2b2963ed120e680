// Describes the component kinds of rewards and the loading panel.
#include "platform/core/reflect.h"
#include "rewards/ad_load.h"
#include "rewards/rotate_ui_image.h"
#include "rewards/update_reward.h"

namespace vk {

void RegisterRewardsKinds() {
    TypeOf<AdLoad>();
    TypeOf<RotateUIImage>();
    TypeOf<UpdateReward>();
}

}  // namespace vk
