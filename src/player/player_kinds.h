#pragma once

namespace vk {

// Describes every component kind of the player and camera (movement, animation, views).
void RegisterPlayerKinds();

}  // namespace vk
