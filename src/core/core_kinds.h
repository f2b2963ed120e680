#pragma once

namespace vk {

// Describes every component kind of the game core (flow, currencies, ledger, ...).
void RegisterCoreKinds();

void RegisterDayKinds();    // day_kinds.cpp
void RegisterLevelKinds();  // level_kinds.cpp

}  // namespace vk
