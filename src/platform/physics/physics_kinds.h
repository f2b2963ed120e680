#pragma once

namespace vk {

// Describes the physics component kinds, so content can name them.
void RegisterPhysicsComponents();

}  // namespace vk
