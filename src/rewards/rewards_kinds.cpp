// Describes the component kinds of rewards, the loading panel and the advert clock.
#include "platform/core/reflect.h"
#include "rewards/ad_load.h"
#include "rewards/rotate_ui_image.h"
#include "rewards/timer_class.h"
#include "rewards/update_reward.h"

namespace vk {

void RegisterRewardsKinds() {
    TypeOf<AdLoad>();
    TypeOf<RotateUIImage>();
    TypeOf<TimerClass>();
    TypeOf<UpdateReward>();
}

}  // namespace vk
