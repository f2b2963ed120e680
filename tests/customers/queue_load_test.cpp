// The real bank under a crowd: every rule of the queues holds on every frame while customers
// pour in, queue, are served at the terminal and leave.

#include <gtest/gtest.h>

#include "cash/counter.h"
#include "customers/customer_ai.h"
#include "customers/customer_bank.h"
#include "customers/customer_manager.h"
#include "customers/desk_data.h"
#include "platform/core/scene.h"

namespace vk::customers_test {
namespace {

using QueueLoad = CustomerBank;

// One customer a second, four times the bank's usual pace. Much faster and the crowd jams in
// the front door, coming in and going out at once.
constexpr float kPace = 1.0f;

// Every few seconds each desk completes its front customer through its own terminal
// completion, as the next-customer button does.
void ServeFronts(Scene& scene, CustomerManager& m) {
    for (Countertype d : kCustomerDepartments) {
        CustomerAI* front = m.FrontOf(d);
        DeskData* desk = DeskData::For(scene, d);
        if (!front || !desk || desk->Completing()) continue;
        if (front->currentState != CustomerState::Billing) continue;
        desk->Amnt = 100;
        desk->FinishCurrentCustomer();
    }
}

TEST_F(QueueLoad, ManyCustomersKeepEveryQueueRuleForSeveralGameMinutes) {
    Load({.allDesks = true, .opensItself = true});
    RaiseCapacities(6);
    manager().spawnInterval = kPace;
    // Room for every deposit and cash for every payout, so no drawer stops the service.
    for (Countertype d : kCustomerDepartments) {
        Desk(d).MoneyLimit = 10'000'000;
        Desk(d).Money = 1'000'000;
    }

    // Two and a half game minutes, well inside the day (the clock stops admitting at 9:46 PM).
    const int seconds = 150;
    for (int second = 0; second < seconds; ++second) {
        Run(1.0);
        if (second % 3 == 0) ServeFronts(scene(), manager());
        ASSERT_TRUE(watch.faults().empty()) << ::testing::PrintToString(watch.faults());
        // Everyone keeps moving through: the crowd stays the size the pace makes it.
        ASSERT_LT(watch.alive(), 90) << "customers pile up at " << second << " s";
    }

    EXPECT_TRUE(manager().SpawnLoopRunning());
    EXPECT_GT(watch.created(), 140) << "the crowd never came";
    EXPECT_EQ(watch.longestQueue(), 6) << "the queues never filled";
    EXPECT_GT(watch.turnedAway(), 0) << "no one ever found a full queue";
    EXPECT_GT(watch.destroyed() - watch.turnedAway(), 50) << "too few were served";
    EXPECT_EQ(watch.created(), watch.destroyed() + watch.alive());
    // Everyone still about is queued or on the way in or out; nobody is stuck at an unknown
    // place in the bank.
    int queued = 0;
    for (Countertype d : kCustomerDepartments)
        queued += static_cast<int>(manager().QueueOf(d)->size());
    EXPECT_LE(queued, watch.alive());
}

TEST_F(QueueLoad, ClosingTheBankEmptiesItOnceTheQueuesAreServed) {
    Load({.allDesks = true, .opensItself = true});
    manager().spawnInterval = 0.5f;
    Run(40.0);
    ASSERT_GT(watch.alive(), 10);
    manager().CloseShop();
    // Serve everyone still queued until nobody is left in the building.
    const bool empty = RunUntil(
        [&] {
            ServeFronts(scene(), manager());
            return Customers().empty();
        },
        180.0);
    EXPECT_TRUE(empty) << watch.alive() << " customers still in the bank";
    EXPECT_FALSE(manager().SpawnLoopRunning());
    EXPECT_TRUE(watch.faults().empty()) << ::testing::PrintToString(watch.faults());
    EXPECT_EQ(watch.created(), watch.destroyed());
}

}  // namespace
}  // namespace vk::customers_test
