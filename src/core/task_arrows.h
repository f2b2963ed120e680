#pragma once

#include "platform/core/reflect.h"

namespace vk {

// The hint objects the onboarding and the service steps show and hide. Instance<TaskArrows>()
// is the first one created.
class TaskArrows : public Component {
    VK_COMPONENT(TaskArrows)
  public:
    GameObject* TokenM_Arrow = nullptr;
    GameObject* Scanner_Arrow = nullptr;
    GameObject* SignBoard_Arrow = nullptr;
    GameObject* Atm_Arrow = nullptr;
    GameObject* DepositPc_Arrow = nullptr;
    GameObject* WithdrawPc_Arrow = nullptr;
    GameObject* LoanPc_Arrow = nullptr;
    GameObject* LoanRecPc_Arrow = nullptr;
    GameObject* BillPc_Arrow = nullptr;
    GameObject* ReceptionPc_Arrow = nullptr;
    GameObject* D_Cash_Arrow = nullptr;
    GameObject* W_Cash_Arrow = nullptr;
    GameObject* D_Cash_Target = nullptr;
    GameObject* TapOnAi = nullptr;  // asks the player to tap the customer
    GameObject* TapOnPick = nullptr;
    GameObject* TapOnDrop = nullptr;
    GameObject* AtmAiRotatiion = nullptr;
    GameObject* LeaveBg = nullptr;
    GameObject* LimitBg = nullptr;
    GameObject* CleanBtn_Onboard = nullptr;
    GameObject* Unlock_T_Onboard = nullptr;
    GameObject* WithdrawCube_Onboard = nullptr;
    GameObject* CustomerCube_Deposit = nullptr;
    GameObject* CustomerCube_Withdraw = nullptr;
    GameObject* CustomerCube_Loan = nullptr;
    GameObject* CustomerCube_LoanRC = nullptr;
    GameObject* CustomerCube_Bill = nullptr;

    void Awake() override;

    static void Reflect(TypeBuilder<TaskArrows>& t);
};

// The hint object held in `which` of the scene's first TaskArrows; nullptr when none.
GameObject* TaskArrow(Scene& scene, GameObject* TaskArrows::*which);
// Shows or hides it; false when there is none.
bool ShowTaskArrow(Scene& scene, GameObject* TaskArrows::*which, bool shown);

}  // namespace vk
