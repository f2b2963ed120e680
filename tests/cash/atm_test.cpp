// The ATM: its balance and limit, the lock, the customers' visits and their 5 % fee.

#include "cash/atm_ai.h"
#include "cash/atm_customer_manager.h"
#include "cash_bank.h"
#include "customers/customer_manager.h"

namespace vk::testing {
namespace {

using AtmMachine = CashBank;

// Null means no customer was found. The visit test relies on this twice: to be sure one has
// arrived, and later that it has left.
ATM_AI* FirstCustomer(Scene& scene) {
    return scene.FindObjectOfType<ATM_AI>();
}

TEST_F(AtmMachine, AFreshGameShowsAnEmptyMachineOfOneThousand) {
    Begin();
    EXPECT_EQ(atm().Money, 0);
    EXPECT_EQ(atm().MoneyLimit, 1000);
    EXPECT_EQ(atm().counterText->text, "Money: 0/1000");
    EXPECT_TRUE(atm().Islocked());
    EXPECT_TRUE(atm().lockeImage->activeInHierarchy());
}

// Covers both edges of a deposit and of a withdrawal, with the message logged for each outcome.
TEST_F(AtmMachine, DepositsFillUpToTheLimitAndNoFurther) {
    // A saved 1 means unlocked. It is stored before Begin() so that play starts with the machine
    // open; the tests that leave it out find the machine locked.
    game.store().StoreInt("Atm_Lock", 1);
    Begin();
    struct Case {
        int start;
        int amount;
        int after;
        const char* log;
    };
    // With a limit of 1000, 500 + 500 lands exactly on it and is accepted, while 500 + 501 is
    // refused whole rather than filled up partly.
    for (const Case c : {Case{500, 500, 1000, "Deposited 500. Current Balance: 1000"},
                         Case{500, 501, 500, "Deposit failed: Exceeds money limit."},
                         Case{0, -5, 0, "Deposit failed: Amount is negative."}}) {
        SCOPED_TRACE(c.amount);
        atm().Money = c.start;
        atm().CanDeposit(c.amount);
        // CanDeposit() returns its answer through Depositlimit, which is true when the amount
        // would be accepted.
        EXPECT_EQ(atm().Depositlimit, c.after != c.start);
        atm().Deposit(c.amount);
        EXPECT_EQ(atm().Money, c.after);
        EXPECT_TRUE(game.Logged(c.log));
        if (c.after == 1000) {
            EXPECT_EQ(game.store().LoadInt("SavedMoney"), 1000);
            EXPECT_EQ(atm().counterText->text, "Money: 1000/1000");
        }
    }
    atm().Money = 500;
    // The refused 600 must leave the balance alone, or the 500 taken next would not bring it to
    // exactly 0.
    atm().WithDraw(600);
    EXPECT_TRUE(game.Logged("Withdraw failed: Not enough money."));
    atm().WithDraw(500);
    EXPECT_EQ(atm().Money, 0);
    EXPECT_TRUE(game.Logged("Withdrew 500. Current Balance: 0"));
}

TEST_F(AtmMachine, ALockedMachineTakesNothing) {
    Begin();
    atm().CanDeposit(500);
    EXPECT_FALSE(atm().Depositlimit);
    // Called in spite of the refusal above, to show that Deposit() checks the lock itself and does
    // not rely on the caller asking first.
    atm().Deposit(500);
    EXPECT_EQ(atm().Money, 0);
    EXPECT_TRUE(game.Logged("Deposit failed: Counter Is locked."));
}

TEST_F(AtmMachine, TheLimitRisesToTwentyThousandAndNoFurther) {
    game.store().StoreInt("Atm_Lock", 1);
    Begin();
    // 1000 + 19000 reaches the ceiling exactly; the further 1 then changes nothing.
    atm().IncreaseLimit(19000);
    EXPECT_EQ(atm().MoneyLimit, 20000);
    EXPECT_EQ(game.store().LoadInt("AtmMoneyLimit"), 20000);
    EXPECT_EQ(atm().counterText->text, "Money: 0/20000");
    atm().IncreaseLimit(1);
    EXPECT_EQ(atm().MoneyLimit, 20000);
}

TEST_F(AtmMachine, UnlockingChargesThePrizeWhenItCanAndStartsTheStream) {
    struct Case {
        int cash;
        float after;
    };
    // The prize is 1000. With 5000 in cash it is charged; 600 cannot cover it, so the cash stays
    // whole and the machine opens all the same.
    for (const Case c : {Case{5000, 4000.0f}, Case{600, 600.0f}}) {
        SCOPED_TRACE(c.cash);
        // The previous case saved the unlock, so without this the next one would start with an
        // open machine.
        game.store().ClearAll();
        Begin(c.cash);
        atm().UnlockCounter();
        EXPECT_FALSE(atm().Islocked());
        EXPECT_EQ(game.store().LoadInt("Atm_Lock"), 1);
        EXPECT_FLOAT_EQ(Cash(), c.after);
        EXPECT_FALSE(atm().lockeImage->activeInHierarchy());
        EXPECT_TRUE(atm().counterText->transform().parent()->gameObject().activeInHierarchy());
        game.Wait(15.2);
        EXPECT_EQ(scene().Instance<ATMCustomerManager>()->ActiveCustomers(), 1);
    }
}

TEST_F(AtmMachine, UnlockingByVideoChargesNothingAndWaitsForTheBankToOpen) {
    Begin(5000);
    atm().WatchVideo_UnlockCounter();
    // Unlike UnlockCounter(), whose effect is checked at once, the video's unlock is looked for a
    // few frames later.
    game.Frames(5);
    EXPECT_FALSE(atm().Islocked());
    EXPECT_FLOAT_EQ(Cash(), 5000.0f);
    // Longer than the 15.2 seconds that bring the first customer after a paid unlock, so a count
    // of 0 means the stream has not started.
    game.Wait(16.0);
    EXPECT_EQ(scene().Instance<ATMCustomerManager>()->ActiveCustomers(), 0);
}

TEST_F(AtmMachine, ARefillVideoOnlyFillsAnEmptyMachine) {
    game.store().StoreInt("Atm_Lock", 1);
    for (const int start : {0, 500}) {
        SCOPED_TRACE(start);
        game.Start();
        game.Wait(0.3);
        // Set by hand after the start, so what the previous case left in the store does not
        // matter.
        atm().Money = start;
        atm().WatchVideo_Refill();
        game.Frames(5);
        EXPECT_EQ(atm().Money, start == 0 ? 1000 : 500);
    }
}

TEST_F(AtmMachine, EachVisitPaysFivePercentIntoTheVaultAndTheCashTotal) {
    struct Case {
        int amount;
        int fee;
        int vaultLimit;  // 0: the content's
        int paid;
    };
    // The fee is a whole number: 150 * 5 / 100 = 7, and 10 gives 0. In the last case the vault
    // already holds 20000 of 20000, so the fee of 50 is lost: neither the vault, the cash total
    // nor the saved fee sum grows.
    for (const Case c :
         {Case{1000, 50, 0, 50}, Case{150, 7, 0, 7}, Case{10, 0, 0, 0}, Case{1000, 50, 20000, 0}}) {
        SCOPED_TRACE(c.amount);
        game.store().ClearAll();
        game.store().StoreInt("Atm_Lock", 1);
        if (c.vaultLimit) game.store().StoreInt("VaultMoneyLimit", c.vaultLimit);
        Begin(20000);
        // One visit: with the bank closed its AcceptOffer starts no next customer.
        scene().Instance<CustomerManager>()->allowCustomers = false;
        scene().Instance<ATMCustomerManager>()->spawnNewC();
        game.Wait(15.2);
        ATM_AI* customer = FirstCustomer(scene());
        ASSERT_NE(customer, nullptr);
        // The two fields are overwritten together, because perentage holds the fee as an amount of
        // money and has to match the new amount. This must happen before the customer pays.
        customer->amount = c.amount;
        customer->perentage = c.amount * ATM_AI::kFeePercent / 100;
        EXPECT_EQ(customer->perentage, c.fee);
        // A baseline taken before the payment, so the check below measures only this visit.
        const int fees = game.store().LoadInt("AtmFee");
        game.Wait(25.0);
        EXPECT_EQ(vault().Money, 20000 + c.paid);
        EXPECT_FLOAT_EQ(Cash(), 20000.0f + static_cast<float>(c.paid));
        EXPECT_EQ(game.store().LoadInt("AtmFee"), fees + c.paid);
        // The visit leaves the machine's own balance at 0; only the fee shows up, and in the
        // vault.
        EXPECT_EQ(atm().Money, 0);
        // Paid and gone out of the door.
        game.Wait(15.0);
        EXPECT_EQ(FirstCustomer(scene()), nullptr);
    }
}

// Measures the stream by the growth of the saved fee sum, first with the bank open and then
// closed.
TEST_F(AtmMachine, TheStreamRunsWhileTheBankAdmitsCustomers) {
    game.store().StoreInt("Atm_Lock", 1);
    Begin(20000);
    auto* bank = scene().Instance<CustomerManager>();
    ASSERT_NE(bank, nullptr);
    bank->allowCustomers = true;
    scene().Instance<ATMCustomerManager>()->spawnNewC();
    const int fees = game.store().LoadInt("AtmFee");
    game.Wait(90.0);
    const int open = game.store().LoadInt("AtmFee") - fees;
    EXPECT_GT(open, 0);
    // Closed: the customer at the machine finishes; no new one comes.
    bank->allowCustomers = false;
    game.Wait(60.0);
    // Read once the last customer has had time to finish. The second wait then proves that no
    // later visit adds a fee.
    const int settled = game.store().LoadInt("AtmFee");
    EXPECT_EQ(scene().Instance<ATMCustomerManager>()->ActiveCustomers(), 0);
    game.Wait(60.0);
    EXPECT_EQ(game.store().LoadInt("AtmFee"), settled);
}

TEST_F(AtmMachine, DamagedSavedValuesReadAsDefaultsWithOneWarningEach) {
    struct Case {
        int money;
        int limit;
        int moneyRead;
        int limitRead;
        int warnings;
    };
    // A negative balance reads as 0 and a negative limit as 1000. A balance above a valid limit is
    // cut to it, 5000 to 2000, and a limit of 90000 is cut to the ceiling of 20000.
    for (const Case c : {Case{-300, 1000, 0, 1000, 1}, Case{500, -5, 500, 1000, 1},
                         Case{5000, 2000, 2000, 2000, 1}, Case{500, 90000, 500, 20000, 1}}) {
        SCOPED_TRACE(std::to_string(c.money) + "/" + std::to_string(c.limit));
        game.store().ClearAll();
        game.store().StoreInt("SavedMoney", c.money);
        game.store().StoreInt("AtmMoneyLimit", c.limit);
        // Counted as a difference, so warnings logged by earlier cases are left out.
        const int before = Warnings("Atm:");
        Begin();
        EXPECT_EQ(atm().Money, c.moneyRead);
        EXPECT_EQ(atm().MoneyLimit, c.limitRead);
        EXPECT_EQ(Warnings("Atm:") - before, c.warnings);
        // Repairing happens only in memory: the stored values stay as they were found.
        EXPECT_EQ(game.store().LoadInt("SavedMoney"), c.money);
        EXPECT_EQ(game.store().LoadInt("AtmMoneyLimit"), c.limit);
    }
}

}  // namespace
}  // namespace vk::testing
