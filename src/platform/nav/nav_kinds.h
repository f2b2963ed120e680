#pragma once

namespace vk {

// Registers the navigation component kinds, so content can name them.
void RegisterNavComponents();

}  // namespace vk
