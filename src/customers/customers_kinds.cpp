#include "customers/customers_kinds.h"

#include "customers/interactable_raycast.h"
#include "platform/core/reflect.h"

namespace vk {

void RegisterCustomersKinds() {
    // One TypeOf<> line per kind of src/customers/.
    TypeOf<interactableRaycast>();
    RegisterQueueKinds();
    RegisterDoorKinds();
    RegisterTerminalKinds();
    RegisterInteractionKinds();
}

}  // namespace vk
