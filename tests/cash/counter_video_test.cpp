// The video rewards on a drawer: added cash, a refill, and the timed unlimited deposit.

#include "counter_bank_fixture.h"

namespace vk::testing {
namespace {

using CounterVideo = CounterBank;

// The reward lends the drawer a limit of nothing for sixty seconds, while MoneyLimit goes back to
// the old 1000 afterwards. Money taken in meanwhile is kept, so the drawer ends at 900 + 5000 =
// 5900 against a limit of 1000.
TEST_F(CounterVideo, UnlimitedDepositShowsUnlimitedForItsTimeThenTheOldLimitReturns) {
    store.StoreInt(MoneyKey(kDeposit), 900);
    store.StoreInt("FirstTimeleaveOnboarding", 1);
    Load();
    Counter& d = *deposit.counter;

    d.WatchVideo_UnlimitDeposit();
    EXPECT_EQ(deposit.text->text, "Money: 900/Unlimited");
    EXPECT_TRUE(deposit.timerPanel->activeSelf());
    EXPECT_EQ(deposit.timerText->text, "01:00");
    EXPECT_EQ(Notice(), "Deposit Freely!");

    // CanDeposit leaves its answer in Depositlimit, so the flag is read after the call, not a
    // return value.
    d.CanDeposit(5000);
    EXPECT_TRUE(d.Depositlimit);
    d.Deposit(5000);
    EXPECT_EQ(d.Money, 5900);
    EXPECT_EQ(deposit.text->text, "Money: 5900/Unlimited");
    EXPECT_FALSE(store.Contains(LimitKey(kDeposit))) << "the lent limit is never stored";

    // The clock shows whole seconds, rounded down: 60 - 30.5 leaves 29.5, shown as 00:29. The next
    // waits reach 59.5, just before the end, and 60.5, just after it, which pins the end without
    // relying on one exact frame.
    Wait(30.5f);
    EXPECT_EQ(deposit.timerText->text, "00:29");
    Wait(29.0f);
    EXPECT_TRUE(deposit.timerPanel->activeSelf());
    Wait(1.0f);
    EXPECT_FALSE(deposit.timerPanel->activeSelf());
    EXPECT_EQ(d.MoneyLimit, 1000);
    EXPECT_EQ(d.Money, 5900) << "money above the restored limit stays";
    EXPECT_EQ(deposit.text->text, "Money: 5900/1000");
    // The drawer already holds 5900 of 1000, so even a deposit of 1 has to be refused.
    d.CanDeposit(1);
    EXPECT_FALSE(d.Depositlimit);
}

// A purchase made while the limit is lifted must change the limit that comes back, not the lent
// one: 1000 is raised to 2000 and saved at once, yet the text goes on saying Unlimited until the
// time runs out.
TEST_F(CounterVideo, ALimitBoughtOrASecondVideoDuringTheRewardKeepsTheBoughtLimit) {
    GiveCash(5000);
    store.StoreInt("FirstTimeleaveOnboarding", 1);
    Load();
    Counter& d = *deposit.counter;
    d.WatchVideo_UnlimitDeposit();
    Wait(50.0f);
    d.WatchVideo_UnlimitDeposit();  // starts the time again
    EXPECT_EQ(deposit.timerText->text, "01:00");

    d.Show_limitIncrease_when_hired();
    EXPECT_EQ(deposit.limitText->text, "Currunt Cash limit 1000");
    ASSERT_TRUE(deposit.cashRaise->Press());
    EXPECT_EQ(Saved(LimitKey(kDeposit)), 2000);
    EXPECT_EQ(deposit.text->text, "Money: 0/Unlimited");

    // Counted from the second video, 61 seconds is just past the end of the restarted minute.
    Wait(61.0f);
    EXPECT_EQ(d.MoneyLimit, 2000);
    EXPECT_EQ(deposit.text->text, "Money: 0/2000");

    // A restart during the reward comes back with the stored limit.
    d.WatchVideo_UnlimitDeposit();
    // Only the bought 2000 was stored, so the reward does not survive the restart.
    Restart();
    EXPECT_EQ(deposit.counter->MoneyLimit, 2000);
    EXPECT_EQ(deposit.text->text, "Money: 0/2000");
}

TEST_F(CounterVideo, AddedCashAndARefillGoIntoTheDrawer) {
    store.StoreInt(MoneyKey(kWithdraw), 300);
    store.StoreInt(LockKey(kWithdraw), 1);
    store.StoreInt(MoneyKey(kLoan), 4000);
    store.StoreInt(LockKey(kLoan), 1);
    Load();

    // The video adds 2000, so 300 becomes 2300, which is also saved right away.
    withdraw.counter->AddCash_WatchVideo();
    EXPECT_EQ(withdraw.counter->Money, 2300);
    EXPECT_EQ(Saved(MoneyKey(kWithdraw)), 2300);
    EXPECT_EQ(Notice(), "Cash Added");
    loan.counter->AddCash_WatchVideo();  // 6000 would pass the limit of 5000
    EXPECT_EQ(loan.counter->Money, 4000);

    ASSERT_TRUE(refillButton->activeSelf());
    withdraw.counter->Refill_Counter_WatchVideo();
    EXPECT_EQ(withdraw.counter->Money, 5000);
    EXPECT_EQ(Saved(MoneyKey(kWithdraw)), 5000);
    EXPECT_EQ(withdraw.text->text, "Money: 5000/5000");
    EXPECT_FALSE(refillButton->activeSelf());
    EXPECT_EQ(Notice(), "Counter Refilled");

    // A drawer holding more than its limit is not emptied down to it by a "refill".
    deposit.counter->WatchVideo_UnlimitDeposit();
    // 3000 fits only while the reward runs. The wait of 61 seconds then brings back the limit of
    // 1000, leaving the drawer over it when the refill comes.
    deposit.counter->Deposit(3000);
    Wait(61.0f);
    deposit.counter->Refill_Counter_WatchVideo();
    EXPECT_EQ(deposit.counter->Money, 3000);
}

// One refill moves the onboarding from step 11 to 13. The bonuses come to 100 in total and go to
// both the vault and the cash, so the two stay equal at 1100.
TEST_F(CounterVideo, ARefillAtStep11AdvancesTwiceWithTwoBonuses) {
    GiveCash(1000);
    store.StoreInt("num", 11);
    store.StoreInt(LockKey(kWithdraw), 1);
    Load();
    // Switched on by hand first, so that finding it off later shows that the refill's steps did
    // it.
    vaultThing->SetActive(true);

    withdraw.counter->Refill_Counter_WatchVideo();

    EXPECT_EQ(tracker->OnBoardingNumber, 13);
    EXPECT_EQ(Saved("num"), 13);
    EXPECT_EQ(VaultMoney(), 1100);
    EXPECT_FLOAT_EQ(Cash(), 1100.0f);
    EXPECT_FALSE(vaultThing->activeSelf());
    EXPECT_EQ(gm->notices.CurrentTaskText->text, "Complete Level 2");
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(Notice(), "Deal The Customer");
}

TEST_F(CounterVideo, AVideoNotWatchedShowsVideoNotAvailableAndGivesNothing) {
    store.StoreInt(LockKey(kWithdraw), 1);
    video.SetMode(ScriptedVideoService::Mode::None);
    Load();
    withdraw.counter->AddCash_WatchVideo();
    withdraw.counter->Refill_Counter_WatchVideo();
    deposit.counter->WatchVideo_UnlimitDeposit();
    // One fixed step runs before the checks, so anything the three refused calls put off until
    // then would show up as well.
    engine.StepFixed();
    EXPECT_EQ(withdraw.counter->Money, 0);
    EXPECT_FALSE(withdraw.counter->AddCashPopup->activeSelf());
    EXPECT_EQ(deposit.text->text, "Money: 0/1000");
    EXPECT_TRUE(gm->panels.VideoNotAvailible->activeSelf());
}

}  // namespace
}  // namespace vk::testing
