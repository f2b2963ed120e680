// Hiring a cashier, and the bill-payment desk blocked by an unpaid bill debt.

#include "counter_bank_fixture.h"

namespace vk::testing {
namespace {

using CounterStaff = CounterBank;

// A cashier costs 1000, so 999 is one short and nothing may change.
TEST_F(CounterStaff, HiringByCashChargesOnceAndIsRemembered) {
    GiveCash(999);
    Load();
    Counter& d = *deposit.counter;
    d.HireEmployee();
    EXPECT_EQ(Notice(), "Low Cash In Vault");
    EXPECT_FALSE(d.Hired);
    EXPECT_FLOAT_EQ(Cash(), 999.0f);

    // Cash and vault are topped up together to 999 + 1001 = 2000, because the hire takes its 1000
    // from both.
    score->AddPoints(1001.0f);
    vault.counter->Deposit(1001);
    d.HireEmployee();
    EXPECT_TRUE(d.Hired);
    EXPECT_TRUE(deposit.employee->activeSelf());
    EXPECT_EQ(Saved(HireKey(kDeposit)), 1);
    EXPECT_FLOAT_EQ(Cash(), 1000.0f);
    EXPECT_EQ(VaultMoney(), 1000);
    EXPECT_EQ(Saved("UsedCash"), 1000);
    EXPECT_EQ(Notice(), "Employee Hired");

    // Both ways of hiring are tried again on the staffed desk, and neither charges or changes
    // anything.
    d.HireEmployee();
    d.hireEmployee_WatchVideo();
    EXPECT_FLOAT_EQ(Cash(), 1000.0f) << "a desk has one cashier";

    Restart();
    EXPECT_TRUE(deposit.counter->Hired);
    EXPECT_TRUE(deposit.employee->activeSelf());
}

TEST_F(CounterStaff, AHireAtStep17IntroducesTheGoldBarTwoSecondsLater) {
    // The saved onboarding step, read by the start.
    store.StoreInt("num", 17);
    GiveCash(0);
    Load();
    withdraw.counter->hireEmployee_WatchVideo();
    EXPECT_TRUE(withdraw.counter->Hired);
    EXPECT_EQ(store.LoadInt("UsedCash", 0), 0) << "a hire by video records no spending";
    // The waits of 1.9 and 0.2 seconds straddle the two-second delay: still step 17 before it,
    // step 18 after it.
    Wait(1.9f);
    EXPECT_EQ(tracker->OnBoardingNumber, 17);
    Wait(0.2f);
    EXPECT_EQ(tracker->OnBoardingNumber, 18);
    EXPECT_EQ(gm->notices.CurrentTaskText->text, "Purchase 1 Goldbar From Vault");

    // The second hire's delayed call finds the onboarding moved on and does nothing.
    loan.counter->hireEmployee_WatchVideo();
    // Longer than the delay, so the second call has had its turn. Had it advanced blindly, the
    // step would now be 19.
    Wait(2.5f);
    EXPECT_EQ(tracker->OnBoardingNumber, 18);
}

TEST_F(CounterStaff, ABillDebtOf700PaidWithCashUnblocksTheDesk) {
    GiveCash(1000);
    // With this desk bought, the rack offers two counters: this one and the deposit desk.
    store.StoreInt(LockKey(kBills), 1);
    store.StoreInt("billpayfirst", 700);
    // Bills collected so far and the part left after the fee of 5 percent: 4000 - 200 = 3800.
    // Settling the debt clears both along with the debt itself.
    store.StoreInt("TBillAmount", 4000);
    store.StoreInt("BR", 3800);
    Load();
    Counter& b = *bills.counter;
    ASSERT_EQ(rack->AvailableCounters.size(), 2u);

    // Blocking takes the desk off the rack's list at once, without waiting for CheckRack.
    b.BlockCounter();
    EXPECT_TRUE(b.Block);
    EXPECT_TRUE(bills.blockVisuals->activeSelf());
    ASSERT_EQ(rack->AvailableCounters.size(), 1u);
    EXPECT_EQ(rack->AvailableCounters[0], deposit.counter);
    rack->CheckRack();
    EXPECT_EQ(rack->AvailableCounters.size(), 1u) << "a blocked desk is not offered again";

    b.ShowUnBlockpopup();
    EXPECT_TRUE(bills.unblockPopup->activeSelf());
    EXPECT_EQ(bills.remaining->text, "700$");

    b.UnblockCounter_on_Cash();
    // The 700 is paid from the cash and from the vault, leaving 300 in each.
    EXPECT_FLOAT_EQ(Cash(), 300.0f);
    EXPECT_EQ(VaultMoney(), 300);
    EXPECT_EQ(Saved("UsedCash"), 700);
    EXPECT_EQ(Saved("billpayfirst"), 0);
    EXPECT_EQ(Saved("TBillAmount"), 0);
    EXPECT_EQ(Saved("BR"), 0);
    EXPECT_FALSE(b.Block);
    EXPECT_FALSE(bills.blockVisuals->activeSelf());
    EXPECT_FALSE(bills.unblockPopup->activeSelf());
    rack->CheckRack();
    EXPECT_EQ(rack->AvailableCounters.size(), 2u);
}

// Paying 700 needs that much in both places. Each row is 200 short in just one of them, so a check
// on only the cash or only the vault would fail one row.
TEST_F(CounterStaff, ADebtIsNotWaivedWhenThePlayerCannotPayItButAVideoWaivesIt) {
    struct Case {
        int cash;
        int vault;
    };
    // Short of cash with a full vault, and short in the vault with cash on hand.
    const Case cases[] = {{500, 1000}, {1000, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        // Cash and vault are stored separately because they have to differ here.
        store.StoreFloat("TotalMoney", static_cast<float>(c.cash));
        store.StoreInt(MoneyKey(kVault), c.vault);
        store.StoreInt(LockKey(kBills), 1);
        store.StoreInt("billpayfirst", 700);
        Load();
        bills.counter->BlockCounter();
        bills.counter->UnblockCounter_on_Cash();
        EXPECT_TRUE(bills.counter->Block);
        // The debt must survive a failed payment, or the desk would owe nothing at the next start.
        EXPECT_EQ(Saved("billpayfirst"), 700);
        EXPECT_FLOAT_EQ(Cash(), static_cast<float>(c.cash));
        EXPECT_EQ(VaultMoney(), c.vault);
    }

    // Continues from the second row, with the desk still blocked, 1000 in cash and 500 in the
    // vault. The video clears the debt and touches neither amount.
    bills.counter->UnblockCounter_on_WatchVideo();
    EXPECT_FALSE(bills.counter->Block);
    EXPECT_EQ(Saved("billpayfirst"), 0);
    EXPECT_FLOAT_EQ(Cash(), 1000.0f);
    EXPECT_EQ(VaultMoney(), 500);
}

}  // namespace
}  // namespace vk::testing
