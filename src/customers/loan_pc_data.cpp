/*
 * Makes the give-loan desk reachable as its scene's instance and reflects just the common desk
 * fields.
 */
#include "customers/loan_pc_data.h"

#include "platform/core/scene.h"
#include "platform/ui/text.h"

namespace vk {

void LoanPcData::Awake() {
    scene().RegisterInstance<LoanPcData>(this, InstancePolicy::FirstStays);
}

void LoanPcData::Reflect(TypeBuilder<LoanPcData>& t) {
    ReflectCommon(t);
}

}  // namespace vk
