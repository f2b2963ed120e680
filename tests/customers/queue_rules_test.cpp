// What a customer does at the token machine and in its queue, case by case.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "cash/counter.h"
#include "customers/customer_ai.h"
#include "customers/customer_bank.h"
#include "customers/customer_manager.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/ui/text.h"

namespace vk::customers_test {
namespace {

using QueueRules = CustomerBank;

// True at any place in the queue, not just the front: a customer third in line is at its spot as
// well.
bool AtSpot(CustomerAI& c) {
    return c.currentState == CustomerState::Billing;
}

TEST_F(QueueRules, AFullQueueSendsTheNextCustomerHomeWhileAnotherQueueStillTakesOne) {
    Load();
    // Room for one, which the first customer takes up. The wait below makes sure it is queued
    // before the others come.
    manager().capacities[Countertype::Deposit] = 1;
    CustomerAI& first = SpawnFor(Countertype::Deposit);
    ASSERT_TRUE(RunUntil([&] { return AtSpot(first); }, 30.0));

    // Both reach the token machine together; only the deposit queue is full.
    CustomerAI& depositor = SpawnFor(Countertype::Deposit, 1);
    CustomerAI& withdrawer = SpawnFor(Countertype::WithDraw, 1);
    // The id is kept because this customer will be destroyed during the test. Looking it up gives
    // null from then on, where the reference would dangle.
    const std::uint64_t depositorId = depositor.gameObject().id();
    ASSERT_TRUE(RunUntil([&] { return withdrawer.currentState != CustomerState::GetToken; }, 30.0));
    ASSERT_TRUE(RunUntil(
        [&] {
            // Looked up afresh at each check. A customer already gone also counts as having left
            // the machine.
            CustomerAI* d = Find(depositorId);
            return !d || d->currentState != CustomerState::GetToken;
        },
        10.0));
    // Still 1: that is the first customer, and the depositor was not added.
    EXPECT_EQ(manager().ActiveCustomers(), 1);
    EXPECT_EQ(manager().ActiveWithdrawCustomers(), 1);
    EXPECT_EQ(manager().GetCurruntWithdraw_customer(), &withdrawer);

    // The one turned away walks to the exit and is destroyed there, never having queued.
    EXPECT_TRUE(RunUntil([&] { return Find(depositorId) == nullptr; }, 60.0));
    EXPECT_EQ(watch.turnedAway(), 1);
    EXPECT_TRUE(watch.faults().empty()) << ::testing::PrintToString(watch.faults());
}

TEST_F(QueueRules, AfterTheFrontLeavesTheOthersMoveUpAndTheNextJoinsAtTheBack) {
    Load();
    // Spawned 1.5 seconds apart so that they join in this order and queued[i] stands at spot i.
    // The rest of the test relies on that.
    std::vector<CustomerAI*> queued;
    for (int i = 0; i < 3; ++i) {
        queued.push_back(&SpawnFor(Countertype::Deposit, i));
        Run(1.5);
    }
    // Waiting for the last one is not enough to prove the others queued, so the count is checked
    // as well.
    ASSERT_TRUE(RunUntil([&] { return AtSpot(*queued[2]); }, 60.0));
    ASSERT_EQ(manager().ActiveCustomers(), 3);

    // What the terminal does when the front customer's transaction completes.
    CustomerAI* served = manager().Dequeue(Countertype::Deposit);
    ASSERT_EQ(served, queued[0]);
    // Dequeue has taken the customer out of the line; the state is set here to send it on its way
    // home.
    served->currentState = CustomerState::Returning;
    // No frame has run since Dequeue, so the new places are given at once: 1 becomes 0 and 2
    // becomes 1. The walk to them comes later.
    EXPECT_EQ(queued[1]->SpotIndex(), 0);
    EXPECT_EQ(queued[2]->SpotIndex(), 1);
    EXPECT_EQ(queued[1]->spotPositions[Countertype::Deposit],
              manager().spotRows[Countertype::Deposit][0]);
    EXPECT_EQ(queued[2]->spotPositions[Countertype::Deposit],
              manager().spotRows[Countertype::Deposit][1]);

    CustomerAI& next = SpawnFor(Countertype::Deposit);
    ASSERT_TRUE(RunUntil([&] { return next.currentState == CustomerState::Rotation; }, 30.0));
    // Three joined and one left, so places 0 and 1 are taken and the newcomer gets 2.
    EXPECT_EQ(next.SpotIndex(), 2);
    EXPECT_TRUE(RunUntil([&] { return AtSpot(next) && AtSpot(*queued[1]); }, 30.0));
    const Vec3 front = manager().spotRows[Countertype::Deposit][0]->transform().position();
    // The state does not tell which spot a customer stands on, so the distance to the front spot
    // is measured too.
    EXPECT_LT(FlatDistance(queued[1]->transform().position(), front), CustomerAI::kArriveDistance);
    EXPECT_TRUE(watch.faults().empty()) << ::testing::PrintToString(watch.faults());
}

TEST_F(QueueRules, ClosingTheBankWhileACustomerWalksInSendsItBackFromTheTokenMachine) {
    Load();
    CustomerAI& c = SpawnFor(Countertype::Deposit);
    const std::uint64_t id = c.gameObject().id();
    Run(1.0);
    // Guards the setup: the bank must close before the customer is done at the machine, or the
    // test would cover another case.
    ASSERT_EQ(c.currentState, CustomerState::GetToken);
    manager().CloseShop();
    ASSERT_TRUE(RunUntil([&] { return c.currentState != CustomerState::GetToken; }, 30.0));
    EXPECT_EQ(c.currentState, CustomerState::Returning);
    EXPECT_EQ(manager().ActiveCustomers(), 0);
    EXPECT_TRUE(RunUntil([&] { return Find(id) == nullptr; }, 60.0));
    EXPECT_EQ(watch.turnedAway(), 1);
    EXPECT_TRUE(watch.faults().empty()) << ::testing::PrintToString(watch.faults());
}

TEST_F(QueueRules, ACustomerClearedOnItsWayFirstReachesItsSpotThenLeaves) {
    Load();
    CustomerAI& c = SpawnFor(Countertype::WithDraw);
    const std::uint64_t id = c.gameObject().id();
    ASSERT_TRUE(RunUntil([&] { return c.currentState == CustomerState::Rotation; }, 30.0));
    // Both positions are copied now, as the customer is destroyed before the last checks.
    const Vec3 spot = c.spotPositions[Countertype::WithDraw]->transform().position();
    const Vec3 exit = manager().Endpoint->transform().position();
    Run(0.5);
    // There must be a real stretch left to walk. Otherwise reaching the spot first and turning
    // back at once would look the same.
    ASSERT_GT(FlatDistance(c.transform().position(), spot), 2.0f) << "cleared too late";

    manager().ClearDepartmentQueue(Countertype::WithDraw);
    // The queue is empty and the state has changed as soon as the call returns, though the
    // customer is still walking to its spot.
    EXPECT_EQ(manager().ActiveWithdrawCustomers(), 0);
    EXPECT_EQ(c.currentState, CustomerState::Returning);

    // It keeps walking to its spot; only there does it turn for the exit.
    float closestToSpot = 1e9f;
    bool headedOut = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            CustomerAI* live = Find(id);
            if (!live) return true;
            // The distance is tracked only until the customer turns for the exit, so passing near
            // the spot later cannot count. The measurement comes before the turn is checked, so
            // the frame of the turn is included.
            if (!headedOut) {
                closestToSpot =
                    std::min(closestToSpot, FlatDistance(live->transform().position(), spot));
                headedOut = FlatDistance(live->Agent()->destination(), exit) < 1.0f;
            }
            return false;
        },
        90.0));
    // Needed beside the distance: the wait also ends when the customer disappears without ever
    // having turned for the exit.
    EXPECT_TRUE(headedOut);
    EXPECT_LT(closestToSpot, CustomerAI::kArriveDistance);
    EXPECT_TRUE(watch.faults().empty()) << ::testing::PrintToString(watch.faults());
}

TEST_F(QueueRules, ACustomerWithNoOpenDeskGoesHomeInsteadOfDrawingFromNothing) {
    Load();
    const ObjectTemplate* tmpl = manager().customerTemplates.at(0);
    const Transform& at = manager().spawnPoints.at(0)->transform();
    // Made by hand rather than with SpawnFor, because the test has to choose the list of desks the
    // customer is given.
    GameObject& made = scene().Instantiate(*tmpl, at.position(), at.rotation());
    CustomerAI& c = *made.GetComponent<CustomerAI>();
    const std::uint64_t id = made.id();
    // The vault is no desk for customers either.
    c.SetItemRacks({&Desk(Countertype::BankVault).gameObject()});
    // The choice is made inside SetItemRacks, so the result can be read before a frame runs.
    EXPECT_EQ(c.ShopingRack, nullptr);
    EXPECT_EQ(c.currentState, CustomerState::Returning);
    EXPECT_TRUE(game().Logged("CustomerAI " + made.name + ": no desk is open to customers."));
    EXPECT_TRUE(RunUntil([&] { return Find(id) == nullptr; }, 60.0));
    EXPECT_EQ(watch.turnedAway(), 1);
    EXPECT_TRUE(watch.faults().empty()) << ::testing::PrintToString(watch.faults());
}

TEST_F(QueueRules, CustomersFaceTheirDeskAndCarryCashOnlyWhenTheyBringMoney) {
    Load();
    struct Case {
        Countertype department;
        bool cash;
    };
    const Case cases[] = {{Countertype::Deposit, true},   {Countertype::WithDraw, false},
                          {Countertype::GiveLoan, false}, {Countertype::LoanRecovery, true},
                          {Countertype::BillPay, true},   {Countertype::Investment, true}};
    std::vector<CustomerAI*> made;
    // One customer for each department, so each must be at the front of its own queue. The
    // pointers stay in the order of the cases, and the loop below pairs them by index.
    for (const Case& k : cases) made.push_back(&SpawnFor(k.department, 1));
    ASSERT_TRUE(RunUntil(
        [&] {
            return std::all_of(made.begin(), made.end(), [](CustomerAI* c) { return AtSpot(*c); });
        },
        90.0));
    Run(1.0);  // the 0.5 s turn
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(DepartmentName(cases[i].department));
        CustomerAI& c = *made[i];
        EXPECT_EQ(c.Cash->activeSelf(), cases[i].cash);
        const GameObject* facing = manager().FacingOf(cases[i].department);
        EXPECT_LT(AngleBetween(c.transform().rotation(), facing->transform().rotation()), 1.0f);
        EXPECT_EQ(manager().FrontOf(cases[i].department), &c);
    }
}

TEST_F(QueueRules, TheTextOverACustomerEmptiesFiveSecondsAfterItJoins) {
    Load();
    CustomerAI& c = SpawnFor(Countertype::Deposit);
    ASSERT_NE(c.ToDoText, nullptr);
    const std::string shown = c.ToDoText->text;
    // An empty text here would let the last check pass without anything having been cleared.
    ASSERT_FALSE(shown.empty());
    // The five seconds are counted from joining the queue, so the waits below start here and not
    // at the spawn.
    ASSERT_TRUE(RunUntil([&] { return c.currentState == CustomerState::Rotation; }, 30.0));
    // The two waits close in on the five seconds from both sides: at 4.8 the text is still there,
    // and at 4.8 + 0.4 = 5.2 it is gone.
    Run(4.8);
    EXPECT_EQ(c.ToDoText->text, shown);
    Run(0.4);
    EXPECT_EQ(c.ToDoText->text, "");
}

}  // namespace
}  // namespace vk::customers_test
