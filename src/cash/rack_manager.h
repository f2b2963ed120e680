#pragma once

#include <vector>

#include "core/bank_drawer.h"
#include "platform/core/reflect.h"

namespace vk {

class Counter;
class Text;
class Button;

// The registry of cash counters: every counter, the desks open to customers, the department
// counters and the vault other parts use, and the two timed served-customer bonuses.
// Reached as RackManager.Instace (the last one created).
class RackManager : public Component, public BankDesks {
    VK_COMPONENT(RackManager)
  public:
    std::vector<Counter*> TotalCounters;
    // Only CheckRack adds and only Counter::BlockCounter removes.
    std::vector<Counter*> AvailableCounters;
    std::vector<GameObject*> A_Counters_forCustomers;
    Counter* Deposit_Counter = nullptr;
    Counter* Withdrawal_Counter = nullptr;
    Counter* Loan_Counter = nullptr;
    Counter* LoanRec_Counter = nullptr;
    Counter* BillsCounter = nullptr;
    Counter* Vault = nullptr;

    int CashReward = 50;
    bool DoubleRewarad = false;
    float TimeForReward = 0.0f;
    GameObject* Timer = nullptr;
    Text* Timertext = nullptr;

    int CashReward_3x = 50;
    bool TrippleRewarad = false;
    float TimeFor3xReward = 0.0f;
    GameObject* Timer3x = nullptr;
    Text* Timertext3x = nullptr;

    Button* b_Counter_Cash_Refill = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    void CheckRack();
    // The desks open to customers as they were before this call's CheckRack: a desk unlocked
    // since the previous call reaches the customers one call later.
    std::vector<GameObject*> GetRacksforCustomers();
    bool CounterUnlocked() const;
    void SpeedUpCustomer();
    void SpeedUpCustomer1x();
    void StartDoubleReward(float Time);
    void EndDoubleReward();
    void StartTrippleReward(float Time);
    void EndTrippleReward();

    // As the registry core reaches.
    BankDrawer* VaultDrawer() const override;
    BankDrawer* BillsDrawer() const override;
    std::vector<BankDrawer*> DepartmentDrawers() const override;

    static void Reflect(TypeBuilder<RackManager>& t);
};

// The bank vault's counter: the counter registry's vault, else the currencies' one.
Counter* VaultCounter(Scene& scene);

}  // namespace vk
