#pragma once

#include "platform/core/reflect.h"

namespace vk {

class Button;
class Text;
class Counter;

// The hire popup at the reception: one row per customer desk, offering a cashier for cash
// or for a video from that desk's hire level on. Reached as Instance<EmployeesManager>().
class EmployeesManager : public Component {
    VK_COMPONENT(EmployeesManager)
  public:
    // The desks; each carries its Counter.
    GameObject* DepositCounter = nullptr;
    GameObject* WithDrawCounter = nullptr;
    GameObject* LoanCounter = nullptr;
    GameObject* LoanRecoveryCounter = nullptr;
    GameObject* BillsCounter = nullptr;

    Button* B_Deposite_Hire = nullptr;
    Button* B_Withdraw_Hire = nullptr;
    Button* B_Loan_Hire = nullptr;
    Button* B_LoanRec_Hire = nullptr;
    Button* B_Bills_Hire = nullptr;
    Button* B_Deposite_Hire_video = nullptr;
    Button* B_Withdraw_Hire_video = nullptr;
    Button* B_Loan_Hire_video = nullptr;
    Button* B_LoanRec_Hire_video = nullptr;
    Button* B_Bills_Hire_video = nullptr;

    Text* Deposite_text = nullptr;
    Text* Withdraw_text = nullptr;
    Text* Loan_text = nullptr;
    Text* LoanRec_text = nullptr;
    Text* Bills_text = nullptr;

    GameObject* HirePopup = nullptr;

    void Awake() override;

    void ShowPopup();
    void HidePopup();
    void UiUpdate();

    static void Reflect(TypeBuilder<EmployeesManager>& t);
};

}  // namespace vk
