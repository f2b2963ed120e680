#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cash/departments.h"
#include "core/bank_drawer.h"
#include "core/money_holder.h"
#include "core/money_reason.h"
#include "platform/core/reflect.h"

namespace vk {

class Text;
class Slider;
class Image;
class Button;

// A cash drawer: a department desk's drawer, the vault or the generated-cash table. Holds
// whole dollars up to a limit, shows them, and keeps them under its own saved key.
//
// Callers test before they act: CanDeposit / CanWithDraw set Depositlimit / WithDrawlimit,
// which stay as the answer of the last test on this counter.
class Counter : public Component, public MoneyHolder, public BankDrawer {
    VK_COMPONENT(Counter)
  public:
    Countertype Department = Countertype::Deposit;
    int Money = 0;
    int MoneyLimit = 1000;
    int MaxMoneyLimit = 20000;
    int Increase_Value = 1000;
    std::string SavedMoneyKey = "SavedMoney";
    std::string Hiredkey;
    bool locked = false;
    bool UnlockedAtStart = false;
    int CounterPrize = 1000;
    int UnlockAtLevel = 0;
    int HireAtLevel = 0;
    bool ForStaffUseOnly = false;
    bool Depositlimit = false;
    bool WithDrawlimit = false;
    bool Block = false;
    bool Hired = false;
    int EmployeeCost = 1000;
    int Dummy_unlimited_amount = 40000;
    float RewardTime = 60.0f;

    // Scene objects; every one may be missing.
    Text* counterText = nullptr;
    Slider* moneySlider = nullptr;
    std::vector<GameObject*> CashBundles;
    GameObject* LockImage = nullptr;
    GameObject* DisablePCArrow = nullptr;
    GameObject* CounterUnlockPopup = nullptr;
    GameObject* AddCashPopup = nullptr;
    GameObject* NotEnoughDimaondsPopup = nullptr;
    GameObject* LimitIncreasePopup = nullptr;
    Text* Limitpopuptext = nullptr;
    Text* LimitPrice_Text = nullptr;
    Button* b_Increase_Cash_limit = nullptr;
    Button* Increase_WatchVideo = nullptr;
    Image* C_Limit_bar = nullptr;
    Image* N_Limit_bar = nullptr;
    GameObject* StatusPicture = nullptr;
    GameObject* Block_Visuals = nullptr;
    GameObject* UnBlocBlock_Popup = nullptr;
    Text* RemainingAmount = nullptr;
    GameObject* Employee = nullptr;
    GameObject* EmpINfo = nullptr;
    GameObject* Unlimit_depoist_timer = nullptr;
    Text* Timertext = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Test-then-act.
    void CanDeposit(int amount);
    void CanWithDraw(int amount);
    void Deposit(int amount);
    void WithDraw(int amount);
    // The same, naming why the money comes or goes (a fee, a reward) for the ledger.
    bool DepositFor(int amount, MoneyReason why);
    bool WithDrawFor(int amount, MoneyReason why);

    // One served customer: drawer, fee, level points, running bonuses.
    void PerformOperation(int amount);
    void BillTax(int amount);
    void WithdrawTax(int amount);
    void LoanTax(int amount);

    bool Islocked() const;
    void UnlockCounter();
    void OnDiamonds_UnlockCounter();
    void WatchVideo_UnlockCounter();

    void Show_limitIncrease_when_hired();
    void IncreaseLimit();
    void IncreaseLimit_WatchVideo();
    int GetCurruntLimitPrice() const;
    void IncreasetCurruntLimitPrice();

    void AddCash_WatchVideo();
    void Refill_Counter_WatchVideo();
    void WatchVideo_UnlimitDeposit();

    void HireEmployee();
    void hireEmployee_WatchVideo();
    void CheckEmployee();

    void BlockCounter();
    void UnblockCounter();
    void UnblockCounter_on_Cash();
    void UnblockCounter_on_WatchVideo();
    void ShowUnBlockpopup();

    void Save();
    void Load();
    void SaveLimit();
    void LoadLimit();

    void UpdateCounterText();
    void UpdateSlider();
    void UpdateCashBundles();
    void Displaycanvasupdate();
    void limitbarprogress();
    void Textupdate();

    // Onboarding hooks: step 10 (the withdrawal desk bought) and, 2 s after a hire, step 17.
    void Withdraw_onboarding();
    void CashGeneration_Introduce();

    bool UnlimitedDepositRunning() const { return TimeStart; }
    // The limit the player has bought, also while the unlimited deposit lends a bigger one.
    int OwnLimit() const { return TimeStart ? CurruntLimit : MoneyLimit; }

    // As a drawer of the bank's flow.
    int DrawerMoney() const override { return Money; }
    const std::string& DrawerSavedKey() const override { return SavedMoneyKey; }
    bool DrawerCanDeposit(int amount) override {
        CanDeposit(amount);
        return Depositlimit;
    }
    bool DrawerCanWithdraw(int amount) override {
        CanWithDraw(amount);
        return WithDrawlimit;
    }
    void DrawerDeposit(int amount) override { Deposit(amount); }
    void DrawerWithdraw(int amount) override { WithDraw(amount); }
    void DrawerDepositFor(int amount, MoneyReason why) override { DepositFor(amount, why); }
    void DrawerWithdrawFor(int amount, MoneyReason why) override { WithDrawFor(amount, why); }
    void DrawerSetBlocked(bool blocked) override {
        if (blocked) {
            BlockCounter();
        } else {
            UnblockCounter();
        }
    }

    static void Reflect(TypeBuilder<Counter>& t);

    // As a holder of money: the drawer's whole dollars up to its limit. The lock is tested by
    // Deposit and WithDraw, which a video reward into the drawer does not go through.
    MoneyPool MoneyKind() const override { return MoneyPool::Drawer; }
    const Component& MoneyOwner() const override { return *this; }
    std::int64_t MoneyHeld() const override { return Money; }
    std::int64_t MoneyCapacity() const override { return MoneyLimit; }

  protected:
    void ApplyMoney(std::int64_t delta) override;

  private:
    bool TryDeposit(int amount, MoneyReason why = MoneyReason::Deposit);
    bool TryWithdraw(int amount, MoneyReason why = MoneyReason::Withdraw);
    void RefreshDisplays();
    void CommonUnlock();
    void RaiseLimit();
    // Shows the maximum message and disables both raise buttons when a raise would pass it.
    bool LimitAtMaximum();
    void FinishHire();
    void ClearBillDebt();
    void PayBonus(int amount);
    // The department's fee on a served customer's amount.
    void ChargeFee(FeeRule fee, int amount);
    // The lock and limit tests every fee makes, logging "<fee> failed: ..." when it fails.
    bool FeeChargeable(const char* fee, int amount) const;
    void EndUnlimitedDeposit();
    void RefillOnboarding();
    void ShowNotice(const std::string& message, float seconds);
    void ShowVideoNotAvailable();
    void Watch(const std::string& placement, std::function<void()> watched,
               std::function<void()> notWatched);
    void ResetTerminal();

    std::string SavedMoneyLimitKey;
    std::string LockKey;
    std::string LimirPriceKey;
    int LimitPrice = 0;
    int CurruntLimit = 0;
    bool TimeStart = false;
    float timer = 0.0f;
};

}  // namespace vk
