#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cash/departments.h"
#include "customers/customer_state.h"
#include "platform/core/reflect.h"

namespace vk {

class Animator;
class Counter;
class CustomerManager;
class NavMeshAgent;
class Text;

// One bank customer, from its spawn point to the exit: chooses a desk, takes a token, queues,
// faces the desk, waits to be served (by the player at the terminal or by a hired cashier)
// and leaves. All movement goes through the object's NavMeshAgent.
class CustomerAI : public Component {
    VK_COMPONENT(CustomerAI)
  public:
    static constexpr float kArriveDistance = 1.0f;
    static constexpr float kStillSpeed = 0.1f;

    std::vector<GameObject*> itemRacks;
    GameObject* ShopingRack = nullptr;
    CustomerState currentState = CustomerState::GetToken;

    // Its spot index and the spot anchor it was sent to, one slot per department (the
    // registry names them CurruntIndex ..., BillingPosition ... after the department's row).
    PerDepartment<int> spotIndices;
    PerDepartment<GameObject*> spotPositions;

    float TransactionTIme = 3.0f;
    std::vector<std::string> NamesArray;
    std::vector<std::string> AccountNo;
    std::vector<std::string> AmountArray;
    std::vector<std::string> Withdrawal_New_Array;
    std::vector<std::string> DepositAmountArray;
    std::vector<std::string> Deposi_New_Array;
    std::string DisplayAmount;

    Text* ToDoText = nullptr;
    GameObject* Cash = nullptr;
    GameObject* Outline = nullptr;
    GameObject* cellphone = nullptr;
    std::string Thankyou = "thank_you";
    std::string hmm = "hmm";
    Animator* animator = nullptr;  // the first child's when the template leaves it empty

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetItemRacks(std::vector<GameObject*> racks);
    void GetToken();
    void CHeckRackStatus();
    void DepositCustomerCheck();
    void WithdrawCustomerCheck();
    void LoanCustomerCheck();
    void LoanRecCustomerCheck();
    void BillCustomerCheck();
    void InvesetmentCustomerCheck();

    void SetPositionDeposit(int index);
    void SetPositionWithdraw(int index);
    void SetPositionLoan(int index);
    void SetPositionLoanRec(int index);
    void SetPositionBill(int index);
    void SetPositionInvestment(int index);
    // The one of the six above that belongs to this customer's department.
    void SetPositionInQueue(int index);

    void SetBillingPoint(int i);
    void SetWithdrawPoint(int i);
    void SetLoanPoint(int i);
    void SetLoanRecPoint(int i);
    void SetBillPoint(int i);
    void SetInvestmentPoint(int i);
    GameObject* GetBillingPoint() const;
    GameObject* GetWithdrawPoint() const;
    GameObject* GetLoanPoint() const;
    GameObject* GetLoanRecPoint() const;
    GameObject* GetBillPoint() const;
    GameObject* GetInvestmentPoint() const;

    void RotateTowards();
    void GivingMoney();
    void DropItemDeposit();
    void DropItemWithdraw();
    void DropItemLoan();
    void DropItemLoanRec();
    void DropItemBill();
    GameObject* GetReturnEndpoint() const;
    void Finish();

    // The chosen desk's counter and department; nullptr / Deposit before a desk is chosen.
    Counter* DeskCounter() const;
    Countertype Department() const;
    bool HasDesk() const { return DeskCounter() != nullptr; }
    // The idle pose drawn at creation (0 to 3).
    int IdlePose() const { return idlePose_; }
    // Its spot index in its own department's queue.
    int SpotIndex() const;
    NavMeshAgent* Agent() const { return agent_; }

    static void Reflect(TypeBuilder<CustomerAI>& t);

  private:
    CustomerManager* Manager() const;
    bool WalkTo(GameObject* anchor);
    void JoinQueue(Countertype department);
    // A department without a queue reads and writes the deposit desk's slot.
    int& IndexField(Countertype department);
    int IndexField(Countertype department) const;
    GameObject*& PositionField(Countertype department);
    GameObject* SpotAnchor(Countertype department, int i) const;
    void SetPoint(Countertype department, int i);
    void SetPosition(Countertype department, int index);
    void TurnToDesk(float seconds);
    bool TapHandlerOn() const;
    // Whether Update has anything to do for the current state once the customer has arrived.
    bool ActsOnArrival() const;
    void WaitAtDesk();
    void ServeByCashier();
    Routine ClearToDoText();
    Routine DropItem(bool playGiveMoney);
    Routine ReturnRoutine();

    NavMeshAgent* agent_ = nullptr;
    std::uint64_t turnTween_ = 0;
    int idlePose_ = 0;
    bool returnStarted_ = false;
    bool finished_ = false;
    // A hired cashier starts one completion per customer, however long the terminal takes.
    bool cashierStarted_ = false;
};

}  // namespace vk
