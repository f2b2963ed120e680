/*
 * Filters trigger entries by kCarTag and plays kGateState on this same object's Animator, doing
 * nothing without one.
 */
#include "customers/door_trigger.h"

#include "platform/media/animator.h"

namespace vk {

void DoorTrigger::OnTriggerEnter(GameObject& other) {
    if (!other.CompareTag(kCarTag)) return;
    if (auto* gate = GetComponent<Animator>()) gate->Play(kGateState);
}

void DoorTrigger::Reflect(TypeBuilder<DoorTrigger>& /*t*/) {}

}  // namespace vk
