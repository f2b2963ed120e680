/*
 * Registers the bill desk's component as the scene's instance and reflects only the common desk
 * fields.
 */
#include "customers/bill_pc_data.h"

#include "platform/core/scene.h"
#include "platform/ui/text.h"

namespace vk {

void BillPcData::Awake() {
    scene().RegisterInstance<BillPcData>(this, InstancePolicy::FirstStays);
}

void BillPcData::Reflect(TypeBuilder<BillPcData>& t) {
    ReflectCommon(t);
}

}  // namespace vk
