// The counter registry: the desks open to customers, the unlock test of the terminals, and
// the timed double and triple rewards.

#include "counter_bank_fixture.h"

namespace vk::testing {
namespace {

using RackRegistry = CounterBank;

// Turns desks into their names, in list order, so a failed comparison prints something readable
// and also checks the order.
std::vector<std::string> Names(const std::vector<GameObject*>& desks) {
    std::vector<std::string> out;
    for (GameObject* d : desks) out.push_back(d->name);
    return out;
}

// The list for customers runs one call behind. After the unlock, the first call still answers with
// the deposit desk alone and only the second has both; further calls must not add the desk again.
TEST_F(RackRegistry, ADeskUnlockedSinceTheLastCallReachesTheCustomersOneCallLater) {
    Load();
    EXPECT_EQ(rack->TotalCounters.size(), 6u);
    ASSERT_EQ(rack->AvailableCounters.size(), 1u) << "the vault is for staff, the rest locked";

    EXPECT_EQ(Names(rack->GetRacksforCustomers()), std::vector<std::string>{"DepositCounter"});
    withdraw.counter->WatchVideo_UnlockCounter();
    EXPECT_EQ(Names(rack->GetRacksforCustomers()), std::vector<std::string>{"DepositCounter"});
    EXPECT_EQ(Names(rack->A_Counters_forCustomers), std::vector<std::string>{"DepositCounter"});
    const std::vector<std::string> both{"DepositCounter", "WithdrawCounter"};
    EXPECT_EQ(Names(rack->GetRacksforCustomers()), both);
    EXPECT_EQ(Names(rack->GetRacksforCustomers()), both) << "no desk is listed twice";
}

// The deposit desk is open from the start and two more are stored as unlocked, so the loan
// recovery desk is the fourth and decides the answer. CounterUnlocked turns true while
// AvailableCounters still holds three, so that list cannot be what it goes by.
TEST_F(RackRegistry, TheTerminalsNeedTheFourFirstDesksUnlocked) {
    store.StoreInt(LockKey(kWithdraw), 1);
    store.StoreInt(LockKey(kLoan), 1);
    Load();
    EXPECT_FALSE(rack->CounterUnlocked());
    loanRec.counter->WatchVideo_UnlockCounter();
    EXPECT_TRUE(rack->CounterUnlocked());
    EXPECT_EQ(rack->AvailableCounters.size(), 3u) << "listed at the next check, not at unlock";
}

// After 10.5 seconds 169.5 and 19.5 are left, shown rounded down as 02:49 and 00:19. At 30.5 the
// triple reward is over and the double one has 149.5 left; at 180.5 that has ended too.
TEST_F(RackRegistry, BothRewardsCountDownOnTheirOwnAndHideTheirTimers) {
    Load();
    rack->StartDoubleReward(180.0f);
    rack->StartTrippleReward(30.0f);
    EXPECT_TRUE(rack->Timer->activeSelf());
    EXPECT_TRUE(rack->Timer3x->activeSelf());
    Wait(10.5f);
    EXPECT_EQ(rack->Timertext->text, "02:49");
    EXPECT_EQ(rack->Timertext3x->text, "00:19");
    Wait(20.0f);
    EXPECT_FALSE(rack->TrippleRewarad);
    EXPECT_FLOAT_EQ(rack->TimeFor3xReward, 0.0f);
    EXPECT_FALSE(rack->Timer3x->activeSelf());
    EXPECT_TRUE(rack->DoubleRewarad);
    EXPECT_EQ(rack->Timertext->text, "02:29");
    Wait(150.0f);
    EXPECT_FALSE(rack->DoubleRewarad);
    EXPECT_FALSE(rack->Timer->activeSelf());
}

// The bank's own desks have keys of their own and give no report. A and B are spawned without
// setting one, so both keep the default "SavedMoney" and would write their money over each
// other's.
TEST_F(RackRegistry, TwoDrawersSharingAMoneyKeyAreReported) {
    Load();
    EXPECT_FALSE(Logged("share the saved key"));
    engine.scenes().Register("Shared", [](Scene& s) {
        for (const char* name : {"A", "B"}) s.Spawn(name).AddComponent<Counter>();
        s.Spawn("Racks").AddComponent<RackManager>();
    });
    ASSERT_TRUE(engine.scenes().LoadScene("Shared"));
    engine.StepFixed();
    bool reported = false;
    for (const LogLine& l : logged.Lines()) {
        reported |= l.text == "Counters A and B share the saved key \"SavedMoney\".";
    }
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace vk::testing
