#pragma once

#include <cstdint>

#include "cash/departments.h"
#include "platform/core/reflect.h"

namespace vk {

class BankInfo;
class Text;
class Button;
class Counter;
class CustomerAI;

// What the six desk data components share: the current customer's data on the department's
// screen and the completion of its transaction. Each department is a small subclass.
class DeskData : public Component {
  public:
    // The department's screen.
    Text* Name = nullptr;
    Text* AccNo = nullptr;
    Text* Ammount = nullptr;
    GameObject* SCreen = nullptr;
    // The amount of the current transaction; a hired cashier writes its fixed amount here.
    int Amnt = 0;

    // Draws the front customer's transaction.
    void GetData();
    // Shows the department's screen and prepares the keys.
    virtual void ShowData();
    // Hides the screens of the other desks, so the terminal shows one desk at a time.
    void HideOtherScreens();
    // Starts the completion routine for the front customer; refused while one runs.
    void FinishCurrentCustomer();
    // The same, for a hired cashier's service (the served event says who served).
    void FinishByCashier();
    // Sends every queued customer to the spot of its place in the queue.
    void ArrangeCustomers();

    virtual Countertype Department() const = 0;
    // True from FinishCurrentCustomer until the served customer has left the queue.
    bool Completing() const { return starting_ || bill_.IsRunning(); }
    // The front customer of the department's queue, or nullptr (empty queue, no spawner).
    CustomerAI* FrontCustomer() const;
    // The drawer of the front customer's desk, or nullptr.
    Counter* FrontCounter() const;

    // The desk data component of a department, or nullptr (vault, cash table, none in scene).
    static DeskData* For(Scene& scene, Countertype department);

  protected:
    template <class T>
    static void ReflectCommon(TypeBuilder<T>& t) {
        using Op = void (T::*)();
        t.template field<Text*>("Name", &T::Name)
            .template field<Text*>("AccNo", &T::AccNo)
            .template field<Text*>("Ammount", &T::Ammount)
            .template field<GameObject*>("SCreen", &T::SCreen)
            .template field<int>("Amnt", &T::Amnt)
            .readonly("Completing", [](const T& d) { return d.Completing(); })
            .op("GetData", static_cast<Op>(&T::GetData))
            .op("ShowData", static_cast<Op>(&T::ShowData))
            .op("FinishCurrentCustomer", static_cast<Op>(&T::FinishCurrentCustomer))
            .op("ArrangeCustomers", static_cast<Op>(&T::ArrangeCustomers));
    }

    // The department's part of the completion, run after the drawer step of the table.
    virtual void AfterCompletion() {}
    // The investment desk moves its pool instead of a drawer.
    virtual void MovePool(int /*amount*/) {}
    // The scene's terminal, or nullptr.
    class PcManager* Terminal() const;

  private:
    void Finish(bool byCashier);
    Routine Bill(std::uint64_t servedId, int amount, bool byCashier);
    // The drawer step of a completion (or the investment pool's), and its ledger line.
    void MoveMoney(const DepartmentRow& row, Counter* drawer, int amount);
    static void Book(LedgerEntry entry, BankInfo* bank, int amount);
    CustomerAI* Alive(std::uint64_t id) const;
    void Leave(CustomerAI* served);

    RoutineHandle bill_;
    bool starting_ = false;
};

}  // namespace vk
