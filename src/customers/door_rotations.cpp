/*
 * Chooses which way a door will swing: the player entering the volume writes Rotation into the
 * door's RotationAmount, leaving writes kAwayRotation, and neither call opens the door.
 */
#include "customers/door_rotations.h"

#include "customers/door.h"

namespace vk {

void doorRotations::OnTriggerEnter(GameObject& other) {
    if (Ref_door && other.CompareTag("Player")) Ref_door->RotationAmount = Rotation;
}

void doorRotations::OnTriggerExit(GameObject& other) {
    if (Ref_door && other.CompareTag("Player")) Ref_door->RotationAmount = kAwayRotation;
}

void doorRotations::Reflect(TypeBuilder<doorRotations>& t) {
    t.field("Ref_door", &doorRotations::Ref_door).field("Rotation", &doorRotations::Rotation);
}

}  // namespace vk
