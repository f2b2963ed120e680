#pragma once

#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace vk {

class Animator;
class NavMeshAgent;

// One ATM customer: walks to the machine, takes out cash, pays the bank 5 % of it, leaves.
class ATM_AI : public Component {
    VK_COMPONENT(ATM_AI)
  public:
    static constexpr int kFeePercent = 5;

    std::vector<int> CashArr = {100, 200, 500, 1000};
    int amount = 0;
    int perentage = 0;
    float WaitTime = 0.0f;
    bool Move = false;
    bool waiting = false;
    bool Return = false;
    Vec3 startp{0.0f};
    Animator* animator = nullptr;  // of its model; found on the first child when not set

    void Awake() override;
    void Update() override;

    void SetTargedC(GameObject* pos, int CounterNum);
    void SetTargedReturn();
    void AcceptOffer();

    static void Reflect(TypeBuilder<ATM_AI>& t);

  private:
    bool Arrived() const;
    void ArrivedAtMachine();
    Routine Withdrawal();
    void PayFee();

    NavMeshAgent* agent_ = nullptr;
};

}  // namespace vk
