// The drawer itself: test-then-act, deposits and withdrawals with their refusals, the
// displays, and what a new start restores.

#include "counter_bank_fixture.h"

namespace vk::testing {
namespace {

using CounterDrawer = CounterBank;

// The stored 400 meets the desk's limit of 1000, which no row overrides. 400 + 600 lands exactly
// on 1000 and is taken, 400 + 601 would make 1001 and is refused whole rather than filled up to
// the limit, and a deposit of 0 is accepted and changes nothing.
TEST_F(CounterDrawer, DepositFitsExactlyTheFreeRoomAndRefusesOneDollarMore) {
    struct Case {
        int amount;
        bool fits;
        int moneyAfter;
    };
    const Case cases[] = {{600, true, 1000}, {601, false, 400}, {0, true, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // Written before Load, because the start reads it. It also undoes the 1000 that the first
        // row saved.
        store.StoreInt(MoneyKey(kDeposit), 400);
        // Without this the row for 0 would still find the refusal logged by the row for 601.
        logged.Clear();
        Load();
        Counter& d = *deposit.counter;
        // The test only sets the flag and moves nothing. Deposit is called below even when the
        // flag is false, so it has to refuse on its own.
        d.CanDeposit(c.amount);
        EXPECT_EQ(d.Depositlimit, c.fits);
        d.Deposit(c.amount);
        EXPECT_EQ(d.Money, c.moneyAfter);
        EXPECT_EQ(Saved(MoneyKey(kDeposit)), c.moneyAfter);
        EXPECT_EQ(Logged("Deposit failed: Exceeds money limit."), !c.fits);
        EXPECT_FALSE(store.HasPendingChanges()) << "a drawer change is flushed at once";
    }
}

TEST_F(CounterDrawer, WithdrawalsAndLockedDrawersAreRefusedWithTheirLogLines) {
    store.StoreInt(MoneyKey(kDeposit), 300);
    store.StoreInt(MoneyKey(kWithdraw), 300);
    Load();

    // One dollar above the 300 held is refused, while exactly 300 passes further down and empties
    // the drawer to 0.
    deposit.counter->CanWithDraw(301);
    EXPECT_FALSE(deposit.counter->WithDrawlimit);
    deposit.counter->WithDraw(301);
    EXPECT_TRUE(Logged("Withdraw failed: Not enough money."));
    deposit.counter->CanWithDraw(300);
    EXPECT_TRUE(deposit.counter->WithDrawlimit);
    deposit.counter->WithDraw(300);
    EXPECT_EQ(deposit.counter->Money, 0);

    // The withdrawal desk is still locked: it refuses everything, even money it holds.
    Counter& w = *withdraw.counter;
    // 100 is well within the 300 stored, so the amount cannot be the reason for this refusal.
    w.CanWithDraw(100);
    EXPECT_FALSE(w.WithDrawlimit);
    w.CanDeposit(100);
    EXPECT_FALSE(w.Depositlimit);
    w.WithDraw(100);
    w.Deposit(100);
    EXPECT_TRUE(Logged("Withdraw failed: Counter Is locked."));
    EXPECT_TRUE(Logged("Deposit failed: Counter Is locked."));
    // A withdrawal and a deposit of 100 would also cancel out to 300, so the two log lines above
    // carry the proof that both were refused.
    EXPECT_EQ(w.Money, 300);

    // A negative amount would move money the wrong way; it is refused too.
    deposit.counter->Deposit(-50);
    // A limit test alone would let this through, since 0 - 50 is below the limit. The sign needs
    // its own check.
    deposit.counter->CanDeposit(-50);
    EXPECT_FALSE(deposit.counter->Depositlimit);
    EXPECT_EQ(deposit.counter->Money, 0);
    EXPECT_TRUE(Logged("Deposit failed: Amount is negative."));
}

// The count is the money divided by 500 and rounded down, with a ceiling of four: 1499 gives 2,
// and 5000 would give 10 but shows 4.
TEST_F(CounterDrawer, DisplaysShowTheMoneyTheLimitAndOneBundlePerWhole500) {
    struct Case {
        int money;
        int bundles;
    };
    const Case cases[] = {{0, 0}, {499, 0}, {500, 1}, {999, 1}, {1000, 2}, {1499, 2}, {5000, 4}};
    // Raised so that the 5000 row fits. The same number is the divisor of the slider and the
    // second half of the text.
    store.StoreInt(LimitKey(kDeposit), 5000);
    Load();
    Counter& d = *deposit.counter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        // Emptying the drawer first makes the deposit below set the money to exactly this row's
        // amount, whatever the row before left.
        d.WithDraw(d.Money);
        d.Deposit(c.money);
        int shown = 0;
        for (GameObject* b : deposit.bundles) shown += b->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.bundles);
        EXPECT_EQ(deposit.text->text, "Money: " + std::to_string(c.money) + "/5000");
        EXPECT_FLOAT_EQ(deposit.slider->value(), static_cast<float>(c.money) / 5000.0f);
    }
    // The bundles fill in display order.
    d.WithDraw(d.Money);
    // 1000 / 500 is 2, so the first two bundles are on and the third is off.
    d.Deposit(1000);
    EXPECT_TRUE(deposit.bundles[0]->activeSelf());
    EXPECT_TRUE(deposit.bundles[1]->activeSelf());
    EXPECT_FALSE(deposit.bundles[2]->activeSelf());
}

TEST_F(CounterDrawer, AStartRestoresMoneyLimitLockAndCashier) {
    store.StoreInt(MoneyKey(kWithdraw), 700);
    store.StoreInt(LimitKey(kWithdraw), 3000);
    // A stored 1 means the desk has been bought. The loan desk gets no such key and therefore
    // starts locked.
    store.StoreInt(LockKey(kWithdraw), 1);
    store.StoreInt(HireKey(kWithdraw), 1);
    store.StoreInt(MoneyKey(kLoan), 200);
    Load();

    Counter& w = *withdraw.counter;
    EXPECT_EQ(w.Money, 700);
    EXPECT_EQ(w.MoneyLimit, 3000);
    EXPECT_FALSE(w.locked);
    EXPECT_TRUE(w.Hired);
    EXPECT_TRUE(withdraw.employee->activeSelf());
    EXPECT_EQ(withdraw.text->text, "Money: 700/3000");
    EXPECT_TRUE(withdraw.textPanel->activeSelf());
    EXPECT_FALSE(withdraw.lockImage->activeSelf());

    // No stored limit: the scene's stays. Still locked: the lock shows and the text stays hidden.
    Counter& l = *loan.counter;
    // The money is restored even though the desk is locked, so the lock only bars moving it.
    EXPECT_EQ(l.Money, 200);
    EXPECT_EQ(l.MoneyLimit, kLoan.limit);
    EXPECT_TRUE(l.locked);
    EXPECT_TRUE(l.Islocked());
    EXPECT_FALSE(l.Hired);
    EXPECT_TRUE(loan.lockImage->activeSelf());
    EXPECT_FALSE(loan.textPanel->activeSelf());

    // 700 + 300 is read back after the restart, which shows that Deposit itself saved the new
    // amount. The drawer is then looked up again, because w was bound before the restart.
    w.Deposit(300);
    Restart();
    EXPECT_EQ(withdraw.counter->Money, 1000);
}

TEST_F(CounterDrawer, TheFirstRefusalForTheLimitBringsBackLeaveLaterOnesShowTheFullSign) {
    // 900 + 200 passes the limit of 1000, while 900 + 100 just reaches it. The tests move no
    // money, so 900 stays the starting point throughout.
    store.StoreInt(MoneyKey(kDeposit), 900);
    // Opened so that the refusals of this desk further down come from its money and limit and not
    // from its lock.
    store.StoreInt(LockKey(kWithdraw), 1);
    Load();
    ASSERT_FALSE(gm->Leave->gameObject().activeSelf());

    deposit.counter->CanDeposit(200);
    EXPECT_FALSE(deposit.counter->Depositlimit);
    EXPECT_TRUE(gm->Leave->gameObject().activeSelf());
    EXPECT_TRUE(gm->Leave->interactable);
    EXPECT_EQ(Notice(), "Leave Counter");
    // This saved flag is what separates the first refusal from later ones.
    EXPECT_EQ(Saved("FirstTimeleaveOnboarding"), 1);
    EXPECT_FALSE(deposit.status->activeSelf()) << "the first refusal only teaches leaving";

    deposit.counter->CanDeposit(200);
    EXPECT_TRUE(deposit.status->activeSelf());
    // A test that passes also takes the full sign down again, so the sign follows the latest
    // answer.
    deposit.counter->CanDeposit(100);
    EXPECT_TRUE(deposit.counter->Depositlimit);
    EXPECT_FALSE(deposit.status->activeSelf());

    // A withdrawal drawer refusing a deposit leaves its sign alone; it shows it when empty.
    withdraw.counter->CanDeposit(999999);
    EXPECT_FALSE(withdraw.status->activeSelf());
    withdraw.counter->CanWithDraw(1);
    EXPECT_TRUE(withdraw.status->activeSelf());

    // The flag is per saved game: a new start does not teach it again.
    Restart();
    // The very first refusal after the restart shows the sign, because the flag was read back as
    // 1.
    deposit.counter->CanDeposit(5000);
    EXPECT_TRUE(deposit.status->activeSelf());
}

TEST_F(CounterDrawer, FieldsAndOperationsAnswerByName) {
    store.StoreInt(MoneyKey(kDeposit), 250);
    Load();
    Counter& d = *deposit.counter;
    // 250 + 750 fills the drawer exactly to 1000, so both the test and the deposit by name must
    // succeed.
    const std::vector<Value> args{Value(750)};
    ASSERT_TRUE(d.CallOperation("CanDeposit", args));
    const FieldInfo* flag = d.Type().FindField("Depositlimit");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(ValueToText(flag->get(d)), ValueToText(Value(true)));
    ASSERT_TRUE(d.CallOperation("Deposit", args));
    EXPECT_EQ(d.Money, 1000);

    // Private state is reachable too: the price the open popup shows.
    d.Show_limitIncrease_when_hired();
    const FieldInfo* price = d.Type().FindField("LimitPrice");
    ASSERT_NE(price, nullptr);
    // Opening the popup just before is what puts the 2000 into this field.
    EXPECT_EQ(ValueToText(price->get(d)), "2000");
    const FieldInfo* dept = d.Type().FindField("Department");
    ASSERT_NE(dept, nullptr);
    // The enum field is set from the text of its enumerator, not from a number.
    ASSERT_TRUE(dept->set(d, Value("BillPay")));
    EXPECT_EQ(d.Department, Countertype::BillPay);
}

}  // namespace
}  // namespace vk::testing
