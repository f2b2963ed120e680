#pragma once

#include <string>
#include <vector>

#include "cash/departments.h"
#include "platform/core/reflect.h"

namespace vk {

class Text;
class Button;
class GameManager;

// The desk terminal shared by all desks: the overlay and screen, the ten-key pad, the typed
// amount of each desk and the test that shows the next-customer button, the guided keypad of
// the first deposit, and a payment screen. Reached as Instance<PcManager>(); the first stays.
class PcManager : public Component {
    VK_COMPONENT(PcManager)
  public:
    GameObject* Interface = nullptr;
    GameObject* PCScreen_panle = nullptr;

    // What has been typed at each desk (the registry names them EnteredAmount_Atm,
    // EnteredWithdrawAmount, ... after the department's row).
    PerDepartment<std::string> typedAmounts;
    std::string EnteredCarInstallmentAmount;

    GameObject* LoanPc = nullptr;
    GameObject* LoanRecPc = nullptr;
    GameObject* WithdrawPc = nullptr;
    GameObject* BillPc = nullptr;
    GameObject* InstallmentPc = nullptr;
    GameObject* ReceptionPc = nullptr;
    // Covers over the screens of desks not opened yet; the ledger and the levels hide them.
    GameObject* WithdrawPc_lock = nullptr;
    GameObject* LoanPc_lock = nullptr;
    GameObject* LoanRecPc_lock = nullptr;
    GameObject* billsPc_lock = nullptr;

    std::vector<Button*> buttons;  // key i enters digit i
    std::vector<int> digitsArray;  // digits still to type in the guided first deposit

    GameObject* ItemPanle = nullptr;
    GameObject* LicensePanle = nullptr;
    GameObject* Card_panle = nullptr;
    GameObject* Cash_panle = nullptr;
    Text* TotalText_Atm = nullptr;
    Text* TotalText_Cash = nullptr;
    float TotalCost = 0.0f;
    GameObject* Tablet = nullptr;
    GameObject* Laptop = nullptr;
    // Shows what has been typed for the customer at the terminal; may be missing.
    Text* TypedText = nullptr;

    void Awake() override;
    // What other parts ask of the terminal through the scene's events.
    void HearRequests();

    // Keys.
    void AppendDigit(const std::string& digit);
    void checkMatch();
    void ClearInput();
    void Reset();
    void ButtonsDisable();
    void EnableButtons();
    void DisableAllButtons();
    void SetButtonInteractable(int digit);

    // The guided keypad of the first deposit.
    void GenerateAndSetButtons();
    void OnButtonClick(int index);
    static std::vector<int> RemoveFirstElement(const std::vector<int>& array);

    // The payment screen.
    void SelectItem();
    void SelectLicense();
    void InitializePayment(bool Card, float TotalPrice);

    // The clear key: empties the typed amounts, hides a next-customer button they no longer
    // match and, during the first deposit, starts its guide from the first digit again.
    void ClearKey();
    // After a completion at a desk: its typed amount emptied, its buttons hidden and the
    // screen closed until the next tap.
    void CloseAfterCompletion(Countertype department);

    // The typed amount of a desk (deposit: EnteredAmount_Atm); nullptr for other departments.
    std::string* EnteredFor(Countertype department);
    // The department whose customer the terminal deals with, when it has one.
    bool DealingDepartment(Countertype& out) const;
    // Refreshes TypedText from the typed amount of the desk being dealt with.
    void ShowTyped();
    // Whether a key pulses (its Animator's "Pulse").
    bool IsPulsing(int digit) const;

    static void Reflect(TypeBuilder<PcManager>& t);

  private:
    void SetPulse(int digit, bool on);
    GameManager* Manager() const;
    bool guidedListeners_ = false;
};

}  // namespace vk
