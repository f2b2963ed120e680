#pragma once

namespace vk {

// Describes every component kind of the customers and service (the look ray, ...).
void RegisterCustomersKinds();

}  // namespace vk
