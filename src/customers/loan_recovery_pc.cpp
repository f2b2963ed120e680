/*
 * Makes the loan-recovery desk reachable as its scene's instance and reflects just the common desk
 * fields.
 */
#include "customers/loan_recovery_pc.h"

#include "platform/core/scene.h"
#include "platform/ui/text.h"

namespace vk {

void LoanRecoveryPc::Awake() {
    scene().RegisterInstance<LoanRecoveryPc>(this, InstancePolicy::FirstStays);
}

void LoanRecoveryPc::Reflect(TypeBuilder<LoanRecoveryPc>& t) {
    ReflectCommon(t);
}

}  // namespace vk
