#pragma once

#include <string>

#include "core/game_events.h"
#include "platform/core/reflect.h"

namespace vk {

class Text;
class BankDrawer;

// The bank's ledger: running totals in the saved-state store of what each department handled,
// the fees earned, the bills collected and the cash spent on the bank, shown on the ledger
// panel. Books the desk fees into the vault and the player's cash, charges the cleaning, and
// opens the later desks and the ATM when their levels are reached.
//
// Reached as scene().Instance<BankInfo>(); the first one created stays.
class BankInfo : public Component {
    VK_COMPONENT(BankInfo)
  public:
    // The ledger panel's texts; each may be missing.
    Text* Deposit = nullptr;
    Text* DepositCustomers = nullptr;
    Text* Withdraw = nullptr;
    Text* WithdrawCustomers = nullptr;
    Text* Loan = nullptr;
    Text* LoanCustomers = nullptr;
    Text* Recoverd = nullptr;
    Text* RecoveryCustomers = nullptr;
    Text* VaultAmount = nullptr;
    Text* ATMTax = nullptr;
    Text* LoanTax = nullptr;
    Text* WidtrawTax = nullptr;
    Text* BillTax = nullptr;
    Text* BillsReturn = nullptr;
    Text* CounterCash_text = nullptr;
    Text* CleaningCharges = nullptr;

    void Awake() override;
    void Start() override;

    void AddDepositcash(int value);
    void AddWithdrawcash(int value);
    void AddLoancash(int value);
    void AddLoanReccash(int value);
    void AddAtmTax(int Tax);
    void AddWithdrawTax(int Tax);
    void AddLoanTax(int Tax);
    void Update_TotalTaxofBill(int CurruntBill);
    void AddBillReturn(int Billspaid);
    void AddUsedcash(int value);
    void ChargeForCleaning(int amount);
    void GetCounter_Cash();

    void UnlockWithdrawDesk();
    void UnlockAtmDesk();
    void UnlockLoanDesk();
    void UnlockLoanRecDesk();
    void UnlockBillsDesk();

    static void Reflect(TypeBuilder<BankInfo>& t);

  private:
    // Adds to a stored total and shows the total read back from the store; false (and nothing
    // changed) for a negative amount.
    bool AddToTotal(const char* op, const std::string& key, int amount, Text* shown);
    void BookFee(const char* op, const std::string& key, int fee, Text* shown);
    // The openings run once per saved game; a repeat is logged and does nothing.
    bool AlreadyOpened(const char* op, const char* key);
    void OpenDesk(GameObject* desk, TerminalCover cover, const char* key);
    BankDrawer* VaultDrawer() const;
    void ShowAll();
};

}  // namespace vk
