#pragma once

namespace vk {

// Describes every component kind of the staff (hires).
void RegisterStaffKinds();

}  // namespace vk
