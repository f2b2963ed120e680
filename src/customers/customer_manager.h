#pragma once

#include <deque>
#include <vector>

#include "cash/departments.h"
#include "platform/core/reflect.h"

namespace vk {

class CustomerAI;

// The single spawner of bank customers and the owner of the six department queues, the exit,
// the spot rows and the facing anchors of the desks. Reached as Instance<CustomerManager>()
// (a second copy destroys its own object).
class CustomerManager : public Component {
    VK_COMPONENT(CustomerManager)
  public:
    using Queue = std::deque<CustomerAI*>;

    std::vector<const ObjectTemplate*> customerTemplates;
    int currentIndex = 0;
    std::vector<GameObject*> spawnPoints;
    GameObject* Endpoint = nullptr;
    // Where arriving customers stand at the token machine; without it they walk to the
    // GameManager's TokenMachine itself.
    GameObject* TokenPoint = nullptr;
    float spawnInterval = 4.0f;

    // One slot per department; content and scripts name each by its row's field names
    // (maxCustomers, activeWithdrawCustomers, BillingPoints, ...). Only customer departments
    // use theirs.
    PerDepartment<int> capacities = PerDepartment<int>(3);
    // Front first. Customers remove themselves when destroyed, so nothing here dangles.
    PerDepartment<Queue> queues;
    PerDepartment<std::vector<GameObject*>> spotRows;
    std::vector<GameObject*> Rotationpoints;

    bool allowCustomers = true;
    bool bankopen_already = false;
    CustomerAI* curruntDealingCustomer = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The day end's questions and the new day's opening (customer_manager_day.cpp).
    void HearDayEvents();

    // Opening and closing.
    void OpenShop();
    void OpenShop_UserFlexibile();
    void CloseShop();

    // Queue counts.
    int CountOf(Countertype department) const;
    int ActiveCustomers() const { return CountOf(Countertype::Deposit); }
    int ActiveWithdrawCustomers() const { return CountOf(Countertype::WithDraw); }
    int ActiveLoanCustomers() const { return CountOf(Countertype::GiveLoan); }
    int ActiveLoanRecCustomers() const { return CountOf(Countertype::LoanRecovery); }
    int ActiveBillCustomers() const { return CountOf(Countertype::BillPay); }
    int ActiveInvestmentCustomers() const { return CountOf(Countertype::Investment); }

    // Front customers; nullptr on an empty queue (callers test the count first).
    CustomerAI* GetCurrunt_customer() const;
    CustomerAI* GetCurruntWithdraw_customer() const;
    CustomerAI* GetCurruntLoan_customer() const;
    CustomerAI* GetCurruntLoanRec_customer() const;
    CustomerAI* GetCurruntBill_customer() const;
    CustomerAI* GetCurruntInvestment_customer() const;

    // Scene controls and animations.
    void Drop_D();
    void DropitemDeposit();
    void DropitemWithdraw();
    void DropitemLoan();
    void DropitemLoanRec();
    void DropitemBill();
    void Givemoney();

    // Clearing.
    void ClearAllCustomers();
    void ClearCustomerQueue(Queue& customerQueue);
    // The same for the queue of one department (what scene controls and scripts call).
    void ClearDepartmentQueue(Countertype department);
    // Instalment customers belong to the showroom; each one's state becomes Returning.
    void ClearCustomerQueue_Installment(std::vector<GameObject*>& customers);

    // The queue, capacity, spots and facing anchor of a customer department; nullptr or 0
    // for a department that has no queue (vault, cash table).
    Queue* QueueOf(Countertype department);
    const Queue* QueueOf(Countertype department) const;
    // The capacity field of the department (maxCustomers ...), and the number it really
    // takes: never more than its spot row holds.
    int RawCapacityOf(Countertype department) const;
    int CapacityOf(Countertype department) const;
    const std::vector<GameObject*>* SpotsOf(Countertype department) const;
    GameObject* FacingOf(Countertype department) const;
    CustomerAI* FrontOf(Countertype department) const;

    // Adds the customer at the back of the department's queue; its spot index, or -1 when
    // the queue is full (or the department has none).
    int Enqueue(CustomerAI& customer, Countertype department);

    // The front customer leaves the queue (its state is the caller's business); the others
    // are sent on to spot 0, 1, ... Used by the terminal when a transaction completes.
    CustomerAI* Dequeue(Countertype department);
    // Removes one customer wherever it is queued; false if it was in no queue.
    bool RemoveFromQueues(CustomerAI& customer);
    // Sends every customer of the queue to the spot of its position.
    void ArrangeQueue(Countertype department);

    // A customer object is going away: it leaves its queue (the others move up) and stops
    // being the one the terminal deals with.
    void CustomerGone(CustomerAI& customer);

    // Spawns one customer now (the spawn loop's step).
    void SpawnCustomer();
    bool SpawnLoopRunning() const { return spawnLoop_.IsRunning(); }

    static void Reflect(TypeBuilder<CustomerManager>& t);

  private:
    Routine SpawnLoop();
    Routine OpenOtherSources();
    void StartSpawnLoop();
    void TurnSignOpen();
    void OnClearVideoWatched();
    void OnClearVideoNotWatched();

    RoutineHandle spawnLoop_;
};

}  // namespace vk
