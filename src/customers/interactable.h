#pragma once

#include <string>

#include "platform/core/reflect.h"

namespace vk {

class CameraPositionChanger;
class Counter;
class GameManager;
class storePurchase;
class TaskArrows;

// What an interaction point does when the action button is pressed on it.
enum class task {
    door = 0,
    door2 = 1,
    trashPick = 2,
    trashbin = 3,
    customer = 4,
    storePurchase = 5,
    box = 6,
    laptop = 7,
    storestatus = 8,
    shirtsRack1 = 9,
    Billing = 10,
    LoanDesk = 11,
    LoanRecDesk = 12,
    WithdrawDesk = 13,
    BillDesk = 14,
    Reception = 15,
    TicketMachine = 16,
    AtmMachine = 17,
    VaultDoor = 18,
    PicknDrop = 19,
    VaultDoor2 = 20,
    AllDoors = 21,
    SpecialCustomer = 22,
    CarShowroom = 23,
    UnblockCounter = 24,
    CarCustomer = 25,
    CarLoanDesk = 26,
    InvestmentDesk = 27,
    StockLaptop = 28,
};

void RegisterTaskEnum();

// One interaction point of the bank: a desk seat, a door, the sign, a machine, the bin...
// The look ray binds the action button to Interact(). A desk's point sits on a child of the
// desk, whose parent carries the desk's Counter. Instance<Interactable>() is the first one
// created.
class Interactable : public Component {
    VK_COMPONENT(Interactable)
  public:
    task SelectTask = task::door;
    bool DoorOpen = false;
    // The reception's "opens at level 3" popup; without one a notice says so.
    GameObject* Reception_lock_popup = nullptr;

    void Awake() override;

    // The action button.
    void Interact();

    // Seats.
    void StartBilling();
    void WithDrawDeskk();
    void LoanDesk();
    void LoanDeskRec();
    void BillDesk();
    void InvestmentDesk();
    void InstallmentDesk();
    void Reception();

    // Doors.
    void door();
    void door2();
    void Curruntdoor();
    void VaultDoor();
    void Vaultdoor2();
    // What the start of play calls: the front doors' own point runs door().
    void OpenFrontDoors();

    // Other tasks.
    void trashDestroy();
    void hold();
    void openLaptop();
    void storestatusCall();
    void addShirts();
    void Ticket_Machine();
    void AtmMachine();
    void OpenStocks();

    // Timed follow-ups.
    void Wait();
    void Waittoopen();
    void Textupdate();
    void MoveToPos();

    // The desk's Counter (the parent's), or nullptr.
    Counter* DeskCounter() const;

    static void Reflect(TypeBuilder<Interactable>& t);
    // The rows of the task table this folder owns (interactable_doors.cpp,
    // interactable_seats.cpp, interactable_tasks.cpp).
    static void RegisterDoorTasks();
    static void RegisterDeskTasks();
    static void RegisterMachineTasks();

    // A row of the seat table (interactable_seats.cpp).
    struct Seat;

  private:
    void TakeSeat(const Seat& seat);
    bool SeatRefused(const Seat& seat, Counter* k);
    void SitDown(const Seat& seat);
    bool DeskHired(int department, Counter* k) const;
    void DepositSeatExtras();
    void WithdrawSeatExtras(bool seated);

    void RunTask();
    bool HidesActionButtonAfter() const;
    void SignWasUsed();

    // Shared helpers.
    GameManager* Manager() const;
    storePurchase* Tracker() const;
    int OnboardingStep() const;
    int Level() const;
    bool ScanDone() const;
    void Notice(const std::string& message, float seconds);
    void SetTaskText(const std::string& text);
    void ShowActionButton(bool shown);
    void ShowArrow(GameObject* TaskArrows::*arrow, bool shown);
    void PlayerPosition(Vec3& out) const;
    void OpenDoorToward(GameObject* doorObject, bool vault);
    void CameraView(void (CameraPositionChanger::*view)());
    void TurnCameraToward(GameObject* target);
};

}  // namespace vk
