// A customer served at a desk is told to the scene once, with its department and amount.
#include <gtest/gtest.h>

#include "cash/counter.h"
#include "core/game_events.h"
#include "customers/customer_ai.h"
#include "customers/desk_data.h"
#include "platform/ui/button.h"
#include "support/heard_events.h"
#include "customers/terminal/terminal_bank.h"

namespace vk::terminal_test {
namespace {

// Runs one service at each of six desks and counts the CustomerServed events heard on the scene.
// Each round loads a fresh bank, stocks the drawer and queues a customer, then seats the player,
// taps, types the amount and presses the next button, in that order. The second test calls the
// desk data directly for the cases that must stay silent.
class ServedEvent : public TerminalBank {};

TEST_F(ServedEvent, EachDeskTellsOneServedCustomerWithItsDepartmentAndAmount) {
    struct Case {
        Countertype department;
        std::string amount;
        int drawerMoney;
    };
    const Case cases[] = {
        {Countertype::Deposit, "500", 0},     {Countertype::WithDraw, "250", 1000},
        {Countertype::GiveLoan, "300", 1000}, {Countertype::LoanRecovery, "400", 0},
        {Countertype::BillPay, "150", 0},     {Countertype::Investment, "700", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(DepartmentName(c.department));
        Load();
        Heard<CustomerServed> served(scene());
        // Withdrawals and loans start with 1000 in the drawer, more than the 250 and 300 asked
        // for; the other four desks start from 0.
        Desk(c.department).Money = c.drawerMoney;
        CustomerAI& customer = Queue(c.department, {.amounts = {c.amount}});
        Seat();
        Tap(customer);
        Type(c.amount);
        ASSERT_TRUE(game().Press(Next(c.department).gameObject().name));
        EXPECT_EQ(served.count(), 0u) << "told when the service is over, not when it starts";
        game().Wait(0.6);
        ASSERT_EQ(served.count(), 1u);
        EXPECT_EQ(served.events()[0].department, static_cast<int>(c.department));
        EXPECT_EQ(served.events()[0].amount, std::stoi(c.amount));
        EXPECT_FALSE(served.events()[0].byCashier);
        // A second press during or after the service serves no one else.
        game().Press(Next(c.department).gameObject().name);
        game().Wait(1.0);
        EXPECT_EQ(served.count(), 1u);
    }
}

TEST_F(ServedEvent, AnEmptyQueueOrABadAmountTellsNothing) {
    Load();
    Heard<CustomerServed> served(scene());
    Data(Countertype::Deposit).FinishCurrentCustomer();
    // The letter keeps this amount from being a plain number, so there is a customer to finish but
    // no valid amount to report.
    Queue(Countertype::Deposit, {.amounts = {"12a"}});
    Data(Countertype::Deposit).GetData();
    Data(Countertype::Deposit).FinishCurrentCustomer();
    // Leaves time for a late event to show up; in the test above one arrives within 0.6 seconds of
    // the press.
    game().Wait(1.0);
    EXPECT_EQ(served.count(), 0u);
}

}  // namespace
}  // namespace vk::terminal_test
