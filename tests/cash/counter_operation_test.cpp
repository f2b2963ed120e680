// One served customer: the drawer moves, the department's fee goes to the vault and the cash,
// and the running served-customer bonuses are paid.

#include "counter_bank_fixture.h"

namespace vk::testing {
namespace {

using CounterOperation = CounterBank;

struct FeeCase {
    const char* what;
    const DeskSetup* desk;
    int drawerBefore;
    int limit;
    int amount;
    int drawerAfter;
    int fee;  // into the vault and onto the cash
    const char* feeKey;
    int tBill, br;        // "TBillAmount" and "BR" growth, bill payments only
    const char* logLine;  // expected, or nullptr
};

const FeeCase kFeeCases[] = {
    {"withdrawal 1000", &kWithdraw, 2000, 5000, 1000, 1000, 50, "WidraFee", 0, 0, nullptr},
    {"withdrawal 19", &kWithdraw, 2000, 5000, 19, 1981, 0, "WidraFee", 0, 0, nullptr},
    // The fee test runs after the payout: it compares the money from before it with the limit.
    {"withdrawal from an overfull drawer", &kWithdraw, 6000, 5000, 1000, 5000, 0, "WidraFee", 0, 0,
     "WithdrawlTax failed: Exceeds money limit."},
    {"withdrawal refused", &kWithdraw, 500, 5000, 1000, 500, 0, "WidraFee", 0, 0,
     "Withdraw failed: Not enough money."},
    {"loan given", &kLoan, 2000, 5000, 1000, 1000, 0, "WidraFee", 0, 0, nullptr},
    {"loan repayment 1000", &kLoanRec, 0, 5000, 1000, 1000, 100, "LoanFee", 0, 0, nullptr},
    {"bill 1000", &kBills, 0, 5000, 1000, 1000, 50, "BT", 1000, 950, nullptr},
    // After the deposit the drawer could not take the bill again: no fee, no bill record.
    {"bill that overfills", &kBills, 0, 1500, 1000, 1000, 0, "BT", 0, 0,
     "BillTax failed: Exceeds money limit."},
    {"bill that fills exactly", &kBills, 0, 2000, 1000, 1000, 50, "BT", 1000, 950, nullptr},
    {"deposit", &kDeposit, 0, 5000, 1000, 1000, 0, "WidraFee", 0, 0, nullptr},
};

TEST_F(CounterOperation, EachDepartmentMovesItsDrawerAndChargesItsIntegerFee) {
    for (const FeeCase& c : kFeeCases) {
        SCOPED_TRACE(c.what);
        store.ClearAll();
        store.StoreInt("StartAmount", 1);
        GiveCash(10000);
        store.StoreInt(MoneyKey(*c.desk), c.drawerBefore);
        store.StoreInt(LimitKey(*c.desk), c.limit);
        store.StoreInt(LockKey(*c.desk), 1);
        logged.Clear();
        Load();
        Counter* drawer = nullptr;
        for (Counter* k : rack->TotalCounters) {
            if (k->gameObject().name == c.desk->name) drawer = k;
        }
        ASSERT_NE(drawer, nullptr);

        drawer->PerformOperation(c.amount);

        EXPECT_EQ(drawer->Money, c.drawerAfter);
        EXPECT_EQ(VaultMoney(), 10000 + c.fee);
        EXPECT_FLOAT_EQ(Cash(), 10000.0f + static_cast<float>(c.fee));
        EXPECT_EQ(store.LoadInt(c.feeKey, 0), c.fee);
        EXPECT_EQ(store.LoadInt("TBillAmount", 0), c.tBill);
        EXPECT_EQ(store.LoadInt("BR", 0), c.br);
        if (c.logLine) {
            EXPECT_TRUE(Logged(c.logLine));
        }
    }
}

TEST_F(CounterOperation, BillsCollectedAddUpAcrossCustomers) {
    GiveCash(1000);
    store.StoreInt(LockKey(kBills), 1);
    store.StoreInt("TBillAmount", 300);
    Load();
    bills.counter->PerformOperation(1000);
    bills.counter->PerformOperation(399);  // fee 19
    EXPECT_EQ(Saved("TBillAmount"), 1699);
    EXPECT_EQ(Saved("BR"), 950 + 380);
    EXPECT_EQ(Saved("BT"), 50 + 19);
    EXPECT_EQ(VaultMoney(), 1000 + 69);
}

TEST_F(CounterOperation, BothBonusesArePaidInOrderEachOnlyIfTheVaultHasRoomThen) {
    struct Case {
        int vaultRoom;
        int paid;
    };
    // The double bonus is 50 and the triple 30 here, so the order shows in what fits.
    const Case cases[] = {{1000, 80}, {80, 80}, {70, 50}, {50, 50}, {40, 30}, {20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vaultRoom);
        store.ClearAll();
        store.StoreInt("StartAmount", 1);
        store.StoreInt("FirstTimeleaveOnboarding", 1);
        GiveCash(1000);
        store.StoreInt(LimitKey(kVault), 1000 + c.vaultRoom);
        Load();
        rack->CashReward = 50;
        rack->CashReward_3x = 30;
        rack->StartDoubleReward(180.0f);
        rack->StartTrippleReward(30.0f);

        deposit.counter->PerformOperation(100);

        EXPECT_EQ(deposit.counter->Money, 100);
        EXPECT_EQ(VaultMoney(), 1000 + c.paid);
        EXPECT_FLOAT_EQ(Cash(), 1000.0f + static_cast<float>(c.paid));
    }
}

TEST_F(CounterOperation, NoBonusWithoutARunningReward) {
    GiveCash(1000);
    Load();
    deposit.counter->PerformOperation(100);
    EXPECT_EQ(VaultMoney(), 1000);
    rack->StartDoubleReward(1.0f);
    Wait(1.5f);
    deposit.counter->PerformOperation(100);
    EXPECT_EQ(VaultMoney(), 1000) << "the double reward ended";
}

}  // namespace
}  // namespace vk::testing
