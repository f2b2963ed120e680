#pragma once

namespace vk {

// Describes every component kind of the customers and service.
void RegisterCustomersKinds();

// One group each, kept in its own file.
void RegisterQueueKinds();        // queue_kinds.cpp
void RegisterDoorKinds();         // door_kinds.cpp
void RegisterTerminalKinds();     // terminal_kinds.cpp
void RegisterInteractionKinds();  // interaction_kinds.cpp

}  // namespace vk
