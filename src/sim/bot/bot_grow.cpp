// The bank's purchases and switches as the player makes them: the ticket machine, the sign,
// the entrance scan, desk unlocks and cashiers.

#include <utility>

#include "cash/counter.h"
#include "core/game_manager.h"
#include "customers/customer_manager.h"
#include "customers/door_scanner.h"
#include "customers/interactable.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "sim/bot/bot_player.h"
#include "sim/lib/button_actions.h"
#include "staff/employees_manager.h"

namespace vk {

// Success is read from TicketM after the click and not from the click itself, so a purchase that
// the game did not carry out comes back as false.
BotTask BotPlayer::BuyTicketMachine() {
    GameManager* g = gm();
    if (!g || !g->TokenMachine) co_return false;
    doing_ = "buying the ticket machine";
    const bool used = co_await Use(*g->TokenMachine);
    if (!used) co_return false;
    co_await WaitUntil([this, g] { return Shown(g->Ticket_Panel); }, 1.0f);
    Button* buy = PanelButton(g->Ticket_Panel, {"BuyBtn"});
    if (!buy) {
        Note("the ticket machine's panel offered no buy button");
        co_return false;
    }
    Click(buy);
    co_await Wait(0.3f);
    co_return g->TicketM;
}

// Reports whether the sign could be used, not whether the bank is now open. A caller that depends
// on the bank's state has to read it separately.
BotTask BotPlayer::OpenBank() {
    GameObject* sign = PointFor(static_cast<int>(task::storestatus));
    if (!sign) co_return false;
    doing_ = "opening the bank at the sign";
    const bool used = co_await Use(*sign);
    // The sign's follow-ups (camera turns, notices) take a moment.
    co_await Wait(1.0f);
    co_return used;
}

// The scan is a hold, not a click: the button is pressed, kept down until the scanner reports a
// scan or the time runs out, and then released. Failing to reach the door or to get the panel
// rests the scanner for 10 seconds, and the check at the top turns away calls made in that time.
BotTask BotPlayer::ScanIn() {
    GameManager* g = gm();
    DoorScanner* scanner = parts_.scanner;
    GameObject* door = PointFor(static_cast<int>(task::door2));
    if (!g || !scanner || !door || Resting(scanner)) co_return false;
    doing_ = "scanning in at the employee door";
    const bool used = co_await Use(*door);
    if (!used) {
        Rest(scanner, 10.0f);
        co_return false;
    }
    // The scanner panel comes up a second after the camera moves.
    co_await WaitUntil([this, scanner] { return Pressable(scanner->button); }, 2.5f);
    if (!Pressable(scanner->button)) {
        Note("the scanner panel did not come up at the employee door");
        Rest(scanner, 10.0f);
        co_return false;
    }
    std::string error;
    if (!PressButtonDown(*scanner->button, error)) {
        Note("the scan button refused: " + error);
        co_return false;
    }
    // Allows one second more than the fill needs, so a fillDuration of 2 gives up after 3 seconds.
    co_await WaitUntil([scanner] { return scanner->Scan; }, scanner->fillDuration + 1.0f);
    // The button may no longer be held by now, so it is released only if it still is.
    if (scanner->button->IsHeld()) ReleaseButton(*scanner->button, error);
    // The camera comes back to the player 1.5 s after the doors open.
    co_await Wait(DoorScanner::kLeaveDelay + 0.5f);
    co_return scanner->Scan;
}

// Using the seat of a locked desk brings up its unlock offer, which is then paid in cash. The
// result is the desk's own lock state, so a click that bought nothing returns false.
BotTask BotPlayer::Unlock(Counter& desk) {
    GameObject* seat = SeatOf(desk);
    if (!seat) co_return false;
    doing_ = "unlocking " + desk.gameObject().name;
    const bool used = co_await Use(*seat);
    if (!used) co_return false;
    co_await WaitUntil([this, &desk] { return Shown(desk.CounterUnlockPopup); }, 1.0f);
    Button* cash = PanelButton(desk.CounterUnlockPopup, {"CashBtn"});
    if (!cash) {
        Note("the unlock offer of " + desk.gameObject().name + " had no cash button");
        // The offer is closed on this path too, so it does not stay open over whatever the bot
        // does next.
        if (Button* close = PanelButton(desk.CounterUnlockPopup, {"CloseBtn"})) Click(close);
        co_return false;
    }
    Click(cash);
    co_await Wait(0.3f);
    // An offer still showing after the click is closed whether or not the desk was unlocked.
    if (Shown(desk.CounterUnlockPopup)) {
        if (Button* close = PanelButton(desk.CounterUnlockPopup, {"CloseBtn"})) Click(close);
    }
    co_return !desk.Islocked();
}

namespace {

// The reception's hire offer of each desk that can take a cashier.
constexpr std::pair<Countertype, Button * EmployeesManager::*> kHireButtons[] = {
    {Countertype::Deposit, &EmployeesManager::B_Deposite_Hire},
    {Countertype::WithDraw, &EmployeesManager::B_Withdraw_Hire},
    {Countertype::GiveLoan, &EmployeesManager::B_Loan_Hire},
    {Countertype::LoanRecovery, &EmployeesManager::B_LoanRec_Hire},
    {Countertype::BillPay, &EmployeesManager::B_Bills_Hire}};

}  // namespace

// The desk's Department picks its button from kHireButtons. A desk of a kind that is not in the
// table returns false before the bot walks to the reception.
BotTask BotPlayer::Hire(Counter& desk) {
    EmployeesManager* staff = parts_.staff;
    GameObject* reception = PointFor(static_cast<int>(task::Reception));
    if (!staff || !reception) co_return false;
    Button* EmployeesManager::*offer = nullptr;
    for (const auto& [d, button] : kHireButtons) {
        if (d == desk.Department) offer = button;
    }
    if (!offer) co_return false;
    // The table holds pointers to members, so the button is found only once one is applied to this
    // scene's staff manager.
    Button* hire = staff->*offer;
    doing_ = "hiring a cashier for " + desk.gameObject().name;
    const bool used = co_await Use(*reception);
    if (!used) co_return false;
    co_await WaitUntil([this, staff] { return Shown(staff->HirePopup); }, 1.5f);
    // Remembered before the click, because the popup is closed by the time the note below is
    // written.
    const bool offered = Pressable(hire);
    if (offered) Click(hire);
    co_await Wait(0.3f);
    if (Shown(staff->HirePopup)) {
        if (Button* close = PanelButton(staff->HirePopup, {"CloseBtn"})) Click(close);
    }
    co_await Wait(0.5f);
    if (!offered) Note("the hire popup offered no cashier for " + desk.gameObject().name);
    co_return desk.Hired;
}

}  // namespace vk
