/*
 * Lets other code show or hide a hint object by passing a pointer to the member that holds it.
 * ShowTaskArrow looks the object up through TaskArrow, where a scene without the component and a
 * field left unset give the same null result.
 */
#include "core/task_arrows.h"

#include "platform/core/first_part.h"
#include "platform/core/scene.h"

namespace vk {

void TaskArrows::Awake() {
    scene().RegisterInstance<TaskArrows>(this, InstancePolicy::FirstStays);
}

void TaskArrows::Reflect(TypeBuilder<TaskArrows>& t) {
    using A = TaskArrows;
    // Each string is registered separately from its member, so renaming one does not rename the
    // other.
    t.field("TokenM_Arrow", &A::TokenM_Arrow)
        .field("Scanner_Arrow", &A::Scanner_Arrow)
        .field("SignBoard_Arrow", &A::SignBoard_Arrow)
        .field("Atm_Arrow", &A::Atm_Arrow)
        .field("DepositPc_Arrow", &A::DepositPc_Arrow)
        .field("WithdrawPc_Arrow", &A::WithdrawPc_Arrow)
        .field("LoanPc_Arrow", &A::LoanPc_Arrow)
        .field("LoanRecPc_Arrow", &A::LoanRecPc_Arrow)
        .field("BillPc_Arrow", &A::BillPc_Arrow)
        .field("ReceptionPc_Arrow", &A::ReceptionPc_Arrow)
        .field("D_Cash_Arrow", &A::D_Cash_Arrow)
        .field("W_Cash_Arrow", &A::W_Cash_Arrow)
        .field("D_Cash_Target", &A::D_Cash_Target)
        .field("TapOnAi", &A::TapOnAi)
        .field("TapOnPick", &A::TapOnPick)
        .field("TapOnDrop", &A::TapOnDrop)
        .field("AtmAiRotatiion", &A::AtmAiRotatiion)
        .field("LeaveBg", &A::LeaveBg)
        .field("LimitBg", &A::LimitBg)
        .field("CleanBtn_Onboard", &A::CleanBtn_Onboard)
        .field("Unlock_T_Onboard", &A::Unlock_T_Onboard)
        .field("WithdrawCube_Onboard", &A::WithdrawCube_Onboard)
        .field("CustomerCube_Deposit", &A::CustomerCube_Deposit)
        .field("CustomerCube_Withdraw", &A::CustomerCube_Withdraw)
        .field("CustomerCube_Loan", &A::CustomerCube_Loan)
        .field("CustomerCube_LoanRC", &A::CustomerCube_LoanRC)
        .field("CustomerCube_Bill", &A::CustomerCube_Bill);
}

GameObject* TaskArrow(Scene& scene, GameObject* TaskArrows::*which) {
    const TaskArrows* arrows = FirstPart<TaskArrows>(scene);
    // `which` picks the field at run time: &TaskArrows::Scanner_Arrow reads Scanner_Arrow of the
    // part found.
    return arrows ? arrows->*which : nullptr;
}

// The result says that an object was there, not that its visibility changed: hiding a hidden arrow
// still returns true.
bool ShowTaskArrow(Scene& scene, GameObject* TaskArrows::*which, bool shown) {
    GameObject* arrow = TaskArrow(scene, which);
    if (!arrow) return false;
    arrow->SetActive(shown);
    return true;
}

}  // namespace vk
