/*
 * Registers the desk in its scene and reflects only what ReflectCommon adds.
 */
#include "customers/withdrawpc.h"

#include "platform/core/scene.h"
#include "platform/ui/text.h"

namespace vk {

void Withdrawpc::Awake() {
    scene().RegisterInstance<Withdrawpc>(this, InstancePolicy::FirstStays);
}

void Withdrawpc::Reflect(TypeBuilder<Withdrawpc>& t) {
    ReflectCommon(t);
}

}  // namespace vk
