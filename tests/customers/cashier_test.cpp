// A desk with a hired cashier serves its front customer by itself.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "cash/counter.h"
#include "core/game_manager.h"
#include "customers/customer_ai.h"
#include "customers/customer_bank.h"
#include "customers/customer_manager.h"
#include "customers/desk_data.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_agent.h"

namespace vk::customers_test {
namespace {

using Cashier = CustomerBank;

// An upper bound in seconds, not a fixed wait: RunUntil returns as soon as its condition holds.
constexpr double kWalkIn = 60.0;

// A hired desk with room and cash to spare, and one customer standing still at its front spot
// (inside the desk's serving zone).
CustomerAI& FrontAtHiredDesk(CustomerBank& bank, Countertype d, Counter& desk) {
    // Starting from 1000 with a limit of 5000, a drawer can take 500 or pay 250. Tests that need a
    // full or empty drawer change Money after this call.
    desk.Hired = true;
    desk.MoneyLimit = 5000;
    desk.Money = 1000;
    CustomerAI& c = bank.SpawnFor(d);
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a reference. A customer that never arrives is reported, but the test
    // goes on.
    EXPECT_TRUE(bank.RunUntil(
        [&] {
            return c.currentState == CustomerState::Billing &&
                   glm::length(c.Agent()->velocity()) < CustomerAI::kStillSpeed;
        },
        kWalkIn));
    return c;
}

// The sign of drawerChange is seen from the drawer: deposits, recoveries and bills bring 500 in,
// withdrawals and loans take 250 out.
TEST_F(Cashier, EachHiredDeskServesItsFixedAmountOnceTheCountdownIsOver) {
    Load();
    struct Case {
        Countertype department;
        int drawerChange;
    };
    const Case cases[] = {{Countertype::Deposit, +500},
                          {Countertype::WithDraw, -250},
                          {Countertype::GiveLoan, -250},
                          {Countertype::LoanRecovery, +500},
                          {Countertype::BillPay, +500}};
    for (const Case& k : cases) {
        SCOPED_TRACE(DepartmentName(k.department));
        Counter& desk = Desk(k.department);
        CustomerAI& c = FrontAtHiredDesk(*this, k.department, desk);
        // The id is kept because the customer is destroyed at the exit, after which the reference
        // c may no longer be used; Find answers null for an id that is gone.
        const std::uint64_t id = c.gameObject().id();
        // The terminal's drawn amount is not what a cashier moves.
        DeskData::For(scene(), k.department)->Amnt = 40;
        SwitchTapHandler(c, true);
        // Stops just short of the 3 s countdown. The next second brings the total to 3.8 s, past
        // the 3.5 s that countdown and completion take together.
        Run(2.8);
        EXPECT_EQ(manager().FrontOf(k.department), &c) << "served before its 3 s";
        EXPECT_EQ(desk.Money, 1000);
        Run(1.0);  // the countdown, then the 0.5 s completion
        EXPECT_EQ(manager().QueueOf(k.department)->size(), 0u);
        EXPECT_EQ(desk.Money, 1000 + k.drawerChange);
        CustomerAI* live = Find(id);
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(live->currentState, CustomerState::Returning);
        // Keeps the desk running through the whole walk out, so a second payment for the same
        // customer would show in the check below.
        EXPECT_TRUE(RunUntil([&] { return Find(id) == nullptr; }, kWalkIn));
        EXPECT_EQ(desk.Money, 1000 + k.drawerChange) << "served more than once";
    }
    EXPECT_TRUE(watch.faults().empty()) << ::testing::PrintToString(watch.faults());
}

TEST_F(Cashier, AFullDrawerKeepsTheCustomerWaitingUntilThereIsRoom) {
    Load();
    Counter& desk = Desk(Countertype::Deposit);
    CustomerAI& c = FrontAtHiredDesk(*this, Countertype::Deposit, desk);
    // Leaves 4600 of 5000, so a deposit of 500 would reach 5100 and has to wait.
    desk.Money = desk.MoneyLimit - 400;
    SwitchTapHandler(c, true);
    Run(8.0);
    EXPECT_EQ(manager().GetCurrunt_customer(), &c);
    EXPECT_EQ(c.currentState, CustomerState::Billing);
    EXPECT_EQ(desk.Money, desk.MoneyLimit - 400);

    // The player carries 100 away: 500 fits now, and the waiting customer is served at once.
    desk.Money -= 100;
    // Time for the 0.5 s completion but far less than the 3 s countdown, so passing shows that the
    // countdown is not started again after the wait. The drawer ends at 4500 + 500 = 5000: filling
    // it exactly is allowed.
    Run(0.7);
    EXPECT_EQ(manager().ActiveCustomers(), 0);
    EXPECT_EQ(desk.Money, desk.MoneyLimit);
    EXPECT_EQ(c.currentState, CustomerState::Returning);
}

TEST_F(Cashier, AnEmptyPayoutDrawerKeepsTheCustomerWaitingUntilItIsRefilled) {
    Load();
    Counter& desk = Desk(Countertype::WithDraw);
    CustomerAI& c = FrontAtHiredDesk(*this, Countertype::WithDraw, desk);
    // 200 is less than the 250 a withdrawal pays, and nothing is paid in part. After the refill,
    // 500 - 250 leaves 250.
    desk.Money = 200;
    SwitchTapHandler(c, true);
    Run(8.0);
    EXPECT_EQ(manager().GetCurruntWithdraw_customer(), &c);
    desk.Money = 500;
    Run(0.7);
    EXPECT_EQ(manager().ActiveWithdrawCustomers(), 0);
    EXPECT_EQ(desk.Money, 250);
}

TEST_F(Cashier, SomeCustomersAreNeverServedByTheCashier) {
    Load();
    GameManager* gm = scene().Instance<GameManager>();
    ASSERT_NE(gm, nullptr);
    struct Case {
        const char* what;
        Countertype department;
        bool tappable;
        bool handingOver;  // already in GiveMoney
    };
    // The desks are hired and have money and room in all three cases, so only the named reason can
    // hold the cashier back.
    const Case cases[] = {
        {"investment, even with a hired desk", Countertype::Investment, true, false},
        {"not in the serving zone", Countertype::Deposit, false, false},
        {"handing over its money", Countertype::BillPay, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Counter& desk = Desk(k.department);
        CustomerAI& c = FrontAtHiredDesk(*this, k.department, desk);
        SwitchTapHandler(c, k.tappable);
        // Called before any frame runs with the handler on, so the customer is already handing
        // over when the cashier could first start.
        if (k.handingOver) c.GivingMoney();
        // Nearly three times the 3.5 s a service takes, so a late start would still be caught.
        Run(10.0);
        EXPECT_EQ(manager().FrontOf(k.department), &c);
        EXPECT_EQ(desk.Money, 1000);
    }
}

}  // namespace
}  // namespace vk::customers_test
