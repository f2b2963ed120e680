// Opening the bank, the spawn loop and its pace, the template cycle and the scene controls.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_manager.h"
#include "core/task_arrows.h"
#include "customers/customer_ai.h"
#include "customers/customer_bank.h"
#include "customers/customer_manager.h"
#include "customers/open_close_sign_animation.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/media/animator.h"

namespace vk::customers_test {
namespace {

using Spawner = CustomerBank;

// Compares whole log lines, so a line that merely contains the text is not counted. The tests need
// a count where "logged at all" is too weak, as when a second opening must leave exactly one line.
int CountLogged(TestGame& game, const std::string& line) {
    const auto& lines = game.LogLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const LogLine& l) { return l.text == line; }));
}

TEST_F(Spawner, NoCustomerComesBeforeTheBankOpens) {
    Load();
    // Load leaves the bank closed by default, so ten seconds must pass without a first turn of the
    // loop.
    Run(10.0);
    EXPECT_EQ(watch.created(), 0);
    EXPECT_FALSE(manager().bankopen_already);
    EXPECT_FALSE(manager().SpawnLoopRunning());
}

TEST_F(Spawner, TheBankOpensByItselfOnceTheTokenMachineIsBought) {
    // With opensItself the test never calls OpenShop; one second is enough for the opening and for
    // the loop's first, immediate customer.
    Load({.allDesks = false, .opensItself = true});
    Run(1.0);
    EXPECT_TRUE(manager().bankopen_already);
    EXPECT_TRUE(manager().SpawnLoopRunning());
    EXPECT_GE(watch.created(), 1);
    EXPECT_TRUE(game().Logged("opencheck"));
}

TEST_F(Spawner, OpeningTwiceStartsOneLoopAndOneSetOfOtherSources) {
    Load();
    // Set before opening, because the loop reads it when its first pause begins. Nine seconds end
    // before the turn at 12 s, so one loop makes three customers and a second loop beside it would
    // make six.
    manager().spawnInterval = 4.0f;
    manager().OpenShop();
    manager().OpenShop();
    manager().OpenShop_UserFlexibile();
    Run(9.0);
    // At 0, 4 and 8 seconds.
    EXPECT_EQ(watch.created(), 3);
    EXPECT_EQ(CountLogged(game(), "opencheck"), 1);
    EXPECT_EQ(CountLogged(game(), "Generate all customers"), 1);
}

TEST_F(Spawner, OpeningWhileCustomersAreNotAllowedChangesNothing) {
    Load();
    OpenCloseSignAnimation* sign = scene().Instance<OpenCloseSignAnimation>();
    // The scene may have no sign, so its state is remembered only if there is one and compared
    // after each attempt.
    const bool signOpen = sign && sign->BanKOpen;
    manager().allowCustomers = false;
    // Both ways of opening go through the same checks. The flag must still be false after each
    // call, so neither entrance may grant the permission itself, and the second pass starts from
    // the same state as the first.
    for (auto open : {&CustomerManager::OpenShop, &CustomerManager::OpenShop_UserFlexibile}) {
        (manager().*open)();
        Run(6.0);
        EXPECT_FALSE(manager().bankopen_already);
        EXPECT_FALSE(manager().allowCustomers);
        EXPECT_FALSE(manager().SpawnLoopRunning());
        if (sign) {
            EXPECT_EQ(sign->BanKOpen, signOpen);
        }
    }
    EXPECT_EQ(watch.created(), 0);
    EXPECT_FALSE(game().Logged("opencheck"));
    EXPECT_FALSE(game().Logged("Generate all customers"));
}

TEST_F(Spawner, ClosingEndsTheLoopAtItsNextTurnAndTheSignCanReopenTheSameDay) {
    Load();
    manager().spawnInterval = 3.0f;
    manager().OpenShop();
    // One second covers only the turn at 0; the loop is now in its pause until 3 s.
    Run(1.0);
    ASSERT_EQ(watch.created(), 1);
    // The sign closes the bank; customers stop at the next turn of the loop.
    manager().CloseShop();
    // A closing consists of both steps here. Before each reopening below, allowCustomers is set to
    // true again, because opening is refused while it is false.
    manager().bankopen_already = false;
    // The wait runs past the turn at 3 s, where the loop finds the bank closed and ends without
    // making a customer.
    Run(5.0);
    EXPECT_EQ(watch.created(), 1);
    EXPECT_FALSE(manager().SpawnLoopRunning());

    // Closed and opened again within one pause: still one loop, at the usual pace.
    manager().allowCustomers = true;
    manager().OpenShop_UserFlexibile();
    Run(1.0);
    manager().CloseShop();
    manager().bankopen_already = false;
    manager().allowCustomers = true;
    manager().OpenShop_UserFlexibile();
    // Counted before any time passes, so the reopened loop's first turn falls into the measured
    // span. A loop left over from the previous opening would have 2 s of its pause remaining and
    // add turns at 2 and 5 s, giving four instead of two. The 5.9 s stop just short of the turn at
    // 6 s.
    const int before = watch.created();
    Run(5.9);  // turns at 0 and 3 s
    EXPECT_EQ(watch.created() - before, 2);
}

TEST_F(Spawner, TheLoopReadsTheIntervalAfreshBeforeEveryPause) {
    Load();
    manager().spawnInterval = 10.0f;
    manager().OpenShop();
    // Long enough for the first customer and for the 10 s pause to begin with the old value.
    Run(0.5);
    manager().spawnInterval = 1.0f;  // the pause already running keeps its 10 s
    // This reaches 9.5 s, still inside the first pause; a loop that noticed the new interval at
    // once would have made more customers by now.
    Run(9.0);
    EXPECT_EQ(watch.created(), 1);
    Run(3.0);  // at 10, 11 and 12 s
    EXPECT_EQ(watch.created(), 4);
}

TEST_F(Spawner, TemplatesAreUsedInTurnNotAtRandom) {
    Load();
    CustomerManager& m = manager();
    // Needs a bank with at least three templates: resize cuts a longer list, but would fill a
    // shorter one with null pointers that the names below are read through.
    m.customerTemplates.resize(3);
    // Called directly with the bank closed, so only the template cycle is at work. Seven customers
    // make two full rounds and one more.
    for (int i = 0; i < 7; ++i) m.SpawnCustomer();
    std::vector<CustomerAI*> made = Customers();
    ASSERT_EQ(made.size(), 7u);
    // The order of the returned list is not relied on; sorting by object id stands for the order
    // of creation.
    std::sort(made.begin(), made.end(), [](CustomerAI* a, CustomerAI* b) {
        return a->gameObject().id() < b->gameObject().id();
    });
    const std::string t0 = m.customerTemplates[0]->Name(), t1 = m.customerTemplates[1]->Name(),
                      t2 = m.customerTemplates[2]->Name();
    const std::vector<std::string> expected = {t0, t1, t2, t0, t1, t2, t0};
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->gameObject().name, expected[i]);
    // The index points at the next template to use: 7 customers over 3 templates leave it at 7 % 3
    // = 1.
    EXPECT_EQ(m.currentIndex, 1);
}

TEST_F(Spawner, WithoutTemplatesEveryTurnWarnsAndTheLoopGoesOn) {
    Load();
    manager().customerTemplates.clear();
    manager().spawnInterval = 1.0f;
    manager().OpenShop();
    // Turns at 0, 1, 2 and 3 s give the four warnings. A failed turn must not end the loop, so
    // that templates added later could still be used.
    Run(3.5);
    EXPECT_EQ(watch.created(), 0);
    EXPECT_EQ(CountLogged(game(), "No elements in the array to spawn!"), 4);
    EXPECT_TRUE(manager().SpawnLoopRunning());
}

TEST_F(Spawner, EveryIdlePoseComesUpAndOnlyTheFourthShowsThePhone) {
    Load();
    // With four equally likely poses, 400 draws give about 100 each with a standard deviation near
    // 8.7. The bound of 70 is more than three deviations below, so a fair draw rarely misses it
    // while a neglected pose does.
    int poses[4] = {0, 0, 0, 0};
    for (int i = 0; i < 400; ++i) {
        CustomerAI& c = SpawnFor(Countertype::Deposit);
        ASSERT_GE(c.IdlePose(), 0);
        ASSERT_LT(c.IdlePose(), 4);
        ++poses[c.IdlePose()];
        EXPECT_EQ(c.cellphone->activeSelf(), c.IdlePose() == 3);
        EXPECT_EQ(c.animator->GetInteger("Randomidle"), c.IdlePose());
        // Removed each round so that hundreds of customers do not pile up in the scene.
        scene().Destroy(c.gameObject());
    }
    for (int n : poses) EXPECT_GT(n, 70) << "a pose far from its share of 100";
}

TEST_F(Spawner, TheTapHintComesOnceWhenTheDepositDeskIsTaken) {
    Load();
    TaskArrows* arrows = scene().Instance<TaskArrows>();
    GameManager* gm = scene().Instance<GameManager>();
    ASSERT_TRUE(arrows && arrows->TapOnAi && gm);
    manager().Drop_D();  // empty queue
    EXPECT_EQ(game().store().LoadInt("TAP"), 0);

    CustomerAI& c = SpawnFor(Countertype::Deposit);
    // The spawned customer does not count as active at once; Drop_D has nobody to point at until
    // this count reaches 1.
    ASSERT_TRUE(RunUntil([&] { return manager().ActiveCustomers() == 1; }, 30.0));
    manager().Drop_D();  // the player has not taken the desk
    EXPECT_EQ(game().store().LoadInt("TAP"), 0);
    gm->Deposit = true;
    // Hidden first, so that an active arrow afterwards can only come from the Drop_D call that
    // follows.
    arrows->TapOnAi->SetActive(false);
    manager().Drop_D();
    EXPECT_EQ(game().store().LoadInt("TAP"), 1);
    EXPECT_TRUE(arrows->TapOnAi->activeSelf());
    // Hidden once more: the saved "TAP" value is now 1, and the same call under the same
    // conditions must leave the arrow off.
    arrows->TapOnAi->SetActive(false);
    manager().Drop_D();
    EXPECT_FALSE(arrows->TapOnAi->activeSelf());
    (void)c;
}

TEST_F(Spawner, TheGestureControlsReachOnlyTheFrontCustomerOfASeatedDesk) {
    Load();
    GameManager* gm = scene().Instance<GameManager>();
    ASSERT_NE(gm, nullptr);
    manager().Givemoney();  // empty queues: nothing to do, nothing breaks
    manager().DropitemBill();

    CustomerAI& front = SpawnFor(Countertype::Deposit);
    // The head start puts the first customer ahead of the second in the deposit queue.
    Run(1.5);
    CustomerAI& second = SpawnFor(Countertype::Deposit);
    CustomerAI& bill = SpawnFor(Countertype::BillPay, 2);
    // Everyone has to be in Billing before the gestures, because the checks below recognise an
    // untouched customer by its still being in that state.
    ASSERT_TRUE(RunUntil(
        [&] {
            return second.currentState == CustomerState::Billing &&
                   bill.currentState == CustomerState::Billing;
        },
        60.0));
    // Givemoney follows the desks the player sits at: only the deposit flag is set.
    gm->Deposit = true;
    manager().Givemoney();
    EXPECT_EQ(front.currentState, CustomerState::GiveMoney);
    EXPECT_EQ(second.currentState, CustomerState::Billing);
    EXPECT_EQ(bill.currentState, CustomerState::Billing);

    // The bill desk's drop waits 2 s, then the customer hands over its money.
    manager().DropitemBill();
    // 1.9 s and then 0.2 s bracket the 2 s delay from both sides, so a drop that acts too early
    // fails as well as one that acts too late.
    Run(1.9);
    EXPECT_EQ(bill.currentState, CustomerState::Billing);
    Run(0.2);
    EXPECT_EQ(bill.currentState, CustomerState::GiveMoney);
    EXPECT_TRUE(bill.animator->HistoryContains("Play GiveMoney"));
}

}  // namespace
}  // namespace vk::customers_test
