// Completing a transaction at each desk: what the next-customer button moves between the
// customer, the desk drawer, the vault, the player's cash, the ledger and the level bar, and
// that the terminal is ready for the next customer afterwards.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cash/counter.h"
#include "core/game_manager.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/deal_with.h"
#include "customers/desk_data.h"
#include "customers/investment_pcdata.h"
#include "customers/pc_manager.h"
#include "customers/terminal/terminal_bank.h"
#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace vk::terminal_test {
namespace {

struct CompletionCase {
    Countertype department;
    std::string amount;
    int drawerMoney;  // before
    int drawerDelta;
    int feeDelta;  // into the vault and onto the player's cash
    float points;
    std::map<std::string, int> ledger;  // saved key -> growth
    bool firstAmount;                   // "FirstAmount" set by this desk
};

const CompletionCase kCases[] = {
    {Countertype::Deposit,
     "500",
     0,
     500,
     0,
     100.0f,
     {{"C_Deposit", 500}, {"Deposit_Cus", 1}},
     true},
    {Countertype::WithDraw,
     "250",
     1000,
     -250,
     12,
     100.0f,
     {{"C_Withdraw", 250}, {"Withdraw_Cus", 1}, {"WidraFee", 12}},
     false},
    {Countertype::GiveLoan,
     "250",
     1000,
     -250,
     0,
     100.0f,
     {{"C_LoanGiven", 250}, {"Loan_Cus", 1}},
     false},
    {Countertype::LoanRecovery,
     "500",
     0,
     500,
     50,
     100.0f,
     {{"C_LoanRec", 500}, {"Recover_Cus", 1}, {"LoanFee", 50}},
     true},
    {Countertype::BillPay,
     "500",
     0,
     500,
     25,
     100.0f,
     {{"TBillAmount", 500}, {"BR", 475}, {"BT", 25}},
     true},
    {Countertype::Investment, "500", 0, 0, 0, 0.0f, {{"AllInvestments", 500}}, false},
};

class Completion : public TerminalBank {};

TEST_F(Completion, EachDeskMovesItsMoneyAndLedger) {
    for (const CompletionCase& c : kCases) {
        SCOPED_TRACE(DepartmentName(c.department));
        Load({.firstDepositDone = false});
        Counter& drawer = Desk(c.department);
        drawer.Money = c.drawerMoney;
        const int vaultBefore = Vault().Money;
        const float cashBefore = Cash();
        const float pointsBefore = LevelPoints();
        std::map<std::string, int> ledgerBefore;
        for (const auto& [key, growth] : c.ledger) ledgerBefore[key] = Saved(key);

        CustomerAI& customer = Queue(c.department, {.amounts = {c.amount}});
        Seat();
        Tap(customer);
        if (c.department == Countertype::Deposit) {
            // The first deposit's guided keypad takes the digits in order as well.
            EXPECT_EQ(Saved("FirstAmount"), 0);
        }
        Type(c.amount);
        ASSERT_TRUE(Shown(&Next(c.department)));
        ASSERT_TRUE(game().Press(Next(c.department).gameObject().name));

        // At once: the handler is off, the highlight is off, the cash in the hand matches what
        // the customer does, and the button cannot be pressed again.
        EXPECT_FALSE(customer.GetComponent<DealWith>()->enabled());
        EXPECT_FALSE(Shown(&Next(c.department)));
        const bool takes =
            c.department == Countertype::WithDraw || c.department == Countertype::GiveLoan;
        EXPECT_EQ(customer.Cash->activeSelf(), takes);
        EXPECT_TRUE(customer.animator->HistoryContains("Play Sway"));
        EXPECT_EQ(customer.animator->HistoryContains("Play Grab"), takes);

        game().Wait(0.6);
        EXPECT_EQ(drawer.Money, c.drawerMoney + c.drawerDelta);
        EXPECT_EQ(Vault().Money, vaultBefore + c.feeDelta);
        EXPECT_FLOAT_EQ(Cash(), cashBefore + static_cast<float>(c.feeDelta));
        EXPECT_FLOAT_EQ(LevelPoints(), pointsBefore + c.points);
        for (const auto& [key, growth] : c.ledger) {
            EXPECT_EQ(Saved(key), ledgerBefore[key] + growth) << key;
        }
        EXPECT_EQ(Saved("FirstAmount"), c.firstAmount ? 1 : 0);

        // The customer leaves and the terminal waits for the next tap.
        EXPECT_EQ(QueueLength(c.department), 0);
        EXPECT_EQ(customer.currentState, CustomerState::Returning);
        EXPECT_EQ(manager().curruntDealingCustomer, nullptr);
        EXPECT_EQ(*pc().EnteredFor(c.department), "");
        EXPECT_FALSE(pc().Interface->activeSelf());
        EXPECT_FALSE(pc().PCScreen_panle->activeSelf());
        EXPECT_FALSE(Data(c.department).SCreen->activeSelf());
    }
}

TEST_F(Completion, InvestmentPoolIsSavedAndShown) {
    Load();
    game().store().StoreInt("AllInvestments", 4500);
    CustomerAI& customer = Queue(Countertype::Investment, {.amounts = {"700"}});
    Seat();
    Tap(customer);
    Type("700");
    ASSERT_TRUE(game().Press("b_NextCustomer_Investment"));
    game().Wait(0.6);
    auto& desk = static_cast<investment_pcdata&>(Data(Countertype::Investment));
    EXPECT_EQ(Saved("AllInvestments"), 5200);
    EXPECT_EQ(desk.Investment, 5200);
    ASSERT_NE(desk.Investment_txt, nullptr);
    EXPECT_EQ(desk.Investment_txt->text, "5200");
}

TEST_F(Completion, SecondPressDuringOneCompletionMovesNothingMore) {
    Load();
    Counter& drawer = Desk(Countertype::Deposit);
    CustomerAI& first = Queue(Countertype::Deposit, {.amounts = {"500"}});
    CustomerAI& second = Queue(Countertype::Deposit, {.amounts = {"300"}});
    Seat();
    Tap(first);
    Type("500");
    Button& next = Next(Countertype::Deposit);
    ASSERT_TRUE(game().Press("b_NextCustomer_Deposit"));
    // The button hides on press; even a direct second start is refused while the first runs.
    EXPECT_FALSE(game().Press("b_NextCustomer_Deposit"));
    pc().Interface->SetActive(true);
    next.gameObject().SetActive(true);
    EXPECT_TRUE(game().Press("b_NextCustomer_Deposit"));
    Data(Countertype::Deposit).FinishCurrentCustomer();
    game().Frames(10);
    Data(Countertype::Deposit).FinishCurrentCustomer();
    game().Wait(0.6);

    EXPECT_EQ(drawer.Money, 500);
    EXPECT_EQ(Saved("C_Deposit"), 500);
    EXPECT_EQ(Saved("Deposit_Cus"), 1);
    ASSERT_EQ(QueueLength(Countertype::Deposit), 1);
    EXPECT_EQ(manager().QueueOf(Countertype::Deposit)->front(), &second);
    EXPECT_EQ(second.currentState, CustomerState::Billing);
    EXPECT_EQ(first.currentState, CustomerState::Returning);
}

TEST_F(Completion, QueueMovesUpBehindTheServedCustomer) {
    Load();
    CustomerAI& front = Queue(Countertype::WithDraw, {.amounts = {"250"}});
    CustomerAI& middle = Queue(Countertype::WithDraw);
    CustomerAI& back = Queue(Countertype::WithDraw);
    Desk(Countertype::WithDraw).Money = 1000;
    ASSERT_EQ(back.spotIndices[Countertype::WithDraw], 2);
    Seat();
    Tap(front);
    Type("250");
    ASSERT_TRUE(game().Press("b_NextCustomer_Withdraw"));
    // During the half second the served customer still holds the front spot.
    EXPECT_EQ(QueueLength(Countertype::WithDraw), 3);
    game().Wait(0.6);
    ASSERT_EQ(QueueLength(Countertype::WithDraw), 2);
    EXPECT_EQ(manager().QueueOf(Countertype::WithDraw)->front(), &middle);
    EXPECT_EQ(middle.spotIndices[Countertype::WithDraw], 0);
    EXPECT_EQ(back.spotIndices[Countertype::WithDraw], 1);
}

TEST_F(Completion, EmptyQueueDoesNothing) {
    Load();
    const int before = Desk(Countertype::Deposit).Money;
    Data(Countertype::Deposit).Amnt = 500;
    Data(Countertype::Deposit).FinishCurrentCustomer();
    game().Wait(0.6);
    EXPECT_EQ(Desk(Countertype::Deposit).Money, before);
    EXPECT_EQ(Saved("Deposit_Cus"), 0);
}

// A hired cashier writes its fixed amount and completes by itself; what the terminal drew for
// the customer does not move, and a player busy at another desk keeps their terminal.
TEST_F(Completion, HiredCashierMovesItsFixedAmount) {
    Load();
    CustomerAI& atDeposit = Queue(Countertype::Deposit, {.amounts = {"300"}});
    Data(Countertype::Deposit).GetData();
    ASSERT_EQ(Data(Countertype::Deposit).Amnt, 300);

    CustomerAI& atWithdraw = Queue(Countertype::WithDraw, {.amounts = {"250"}});
    Desk(Countertype::WithDraw).Money = 1000;
    Seat();
    Tap(atWithdraw);
    Type("2");

    Data(Countertype::Deposit).Amnt = 500;
    Data(Countertype::Deposit).FinishCurrentCustomer();
    game().Wait(0.6);
    EXPECT_EQ(Desk(Countertype::Deposit).Money, 500);
    EXPECT_EQ(Saved("C_Deposit"), 500);
    EXPECT_EQ(atDeposit.currentState, CustomerState::Returning);

    EXPECT_EQ(manager().curruntDealingCustomer, &atWithdraw);
    EXPECT_EQ(pc().typedAmounts[Countertype::WithDraw], "2");
    EXPECT_TRUE(pc().Interface->activeSelf());
    Type("50");
    EXPECT_TRUE(Shown(&Next(Countertype::WithDraw)));
}

// Amounts in a customer template that are not whole numbers, or do not fit, can never be
// served at the terminal and never move money.
TEST_F(Completion, AmountThatIsNotAWholeNumberMovesNothing) {
    for (const std::string bad : {"12a", "99999999999", "-50", "0", ""}) {
        SCOPED_TRACE("amount \"" + bad + "\"");
        Load();
        CustomerAI& customer = Queue(Countertype::Deposit, {.amounts = {bad}});
        Seat();
        Tap(customer);
        EXPECT_EQ(Data(Countertype::Deposit).Amnt, 0);
        for (char ch : bad) {
            if (ch >= '0' && ch <= '9') Type(std::string(1, ch));
        }
        EXPECT_FALSE(Shown(&Next(Countertype::Deposit)));
        Data(Countertype::Deposit).FinishCurrentCustomer();
        game().Wait(0.6);
        EXPECT_EQ(Desk(Countertype::Deposit).Money, 0);
        EXPECT_EQ(Saved("Deposit_Cus"), 0);
        EXPECT_EQ(QueueLength(Countertype::Deposit), 1);
    }
}

// Cleared from the queue during the half second: the money of the completion still moves,
// but the next customer is not taken from the queue in its place.
TEST_F(Completion, CustomerClearedDuringCompletionLeavesTheQueueAlone) {
    Load();
    CustomerAI& served = Queue(Countertype::Deposit, {.amounts = {"500"}});
    Seat();
    Tap(served);
    Type("500");
    ASSERT_TRUE(game().Press("b_NextCustomer_Deposit"));
    manager().ClearCustomerQueue(*manager().QueueOf(Countertype::Deposit));
    CustomerAI& next = Queue(Countertype::Deposit);
    game().Wait(0.6);
    EXPECT_EQ(Desk(Countertype::Deposit).Money, 500);
    EXPECT_EQ(Saved("Deposit_Cus"), 1);
    ASSERT_EQ(QueueLength(Countertype::Deposit), 1);
    EXPECT_EQ(manager().QueueOf(Countertype::Deposit)->front(), &next);
}

}  // namespace
}  // namespace vk::terminal_test
