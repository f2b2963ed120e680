#pragma once

namespace vk {

// Describes every component kind of the rewards (wheel, gifts, loading panel).
void RegisterRewardsKinds();

}  // namespace vk
