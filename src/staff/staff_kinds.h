#pragma once

namespace vk {

// Describes every component kind of staff and security (hires, cleaning, thieves, guards).
void RegisterStaffKinds();

}  // namespace vk
