#pragma once

namespace vk {

// Describes every component kind of the cash handling (counters and the desk roster, ...).
void RegisterCashKinds();

}  // namespace vk
