// A hired cashier's service is told to the scene like the player's, marked as the cashier's.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "cash/counter.h"
#include "core/game_events.h"
#include "customers/customer_ai.h"
#include "customers/customer_bank.h"
#include "platform/nav/nav_mesh_agent.h"
#include "support/heard_events.h"

namespace vk::customers_test {
namespace {

using CashierServed = CustomerBank;

// Both directions of money are covered: a deposit fills the drawer and a withdrawal empties it,
// yet the told amount is positive in both cases.
TEST_F(CashierServed, TheCashiersFixedAmountIsToldOnceAsTheCashiers) {
    Load();
    struct Case {
        Countertype department;
        int amount;
    };
    for (const Case& k : {Case{Countertype::Deposit, 500}, Case{Countertype::WithDraw, 250}}) {
        SCOPED_TRACE(static_cast<int>(k.department));
        // Made anew for each case, so its count starts at zero and events[0] belongs to this desk.
        Heard<CustomerServed> served(scene());
        Counter& desk = Desk(k.department);
        desk.Hired = true;
        // With 1000 in the drawer and room up to 5000, the desk can both take 500 and pay out 250,
        // so neither service is held back.
        desk.MoneyLimit = 5000;
        desk.Money = 1000;
        CustomerAI& c = SpawnFor(k.department);
        ASSERT_TRUE(RunUntil(
            [&] {
                return c.currentState == CustomerState::Billing &&
                       glm::length(c.Agent()->velocity()) < CustomerAI::kStillSpeed;
            },
            60.0));
        // The handler is switched on by hand once the customer stands still, which fixes the
        // moment from which the cashier can start.
        SwitchTapHandler(c, true);
        // Long enough for the 3 s countdown and the 0.5 s completion, with some time left in which
        // a second event would show up.
        Run(4.0);
        ASSERT_EQ(served.count(), 1u);
        EXPECT_EQ(served.events()[0].department, static_cast<int>(k.department));
        EXPECT_EQ(served.events()[0].amount, k.amount);
        EXPECT_TRUE(served.events()[0].byCashier);
    }
}

}  // namespace
}  // namespace vk::customers_test
