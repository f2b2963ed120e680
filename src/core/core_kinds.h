#pragma once

namespace vk {

// Describes every component kind of the game core (flow, currencies, ledger, ...).
void RegisterCoreKinds();

}  // namespace vk
