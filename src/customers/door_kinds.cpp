// Describes the component kinds of doors, the entrance scanner and the sign.
#include "customers/door.h"
#include "customers/door_rotations.h"
#include "customers/door_scanner.h"
#include "customers/door_trigger.h"
#include "customers/open_close_sign_animation.h"
#include "customers/vault_door_trig.h"
#include "platform/core/reflect.h"

namespace vk {

void RegisterDoorKinds() {
    TypeOf<Door>();
    TypeOf<doorRotations>();
    TypeOf<VaultDoorTrig>();
    TypeOf<DoorTrigger>();
    TypeOf<DoorScanner>();
    TypeOf<OpenCloseSignAnimation>();
}

}  // namespace vk
