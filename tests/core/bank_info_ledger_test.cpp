/*
 * Checks the bank's ledger: the running totals it stores and shows for served customers, fees,
 * charges and counter cash. An operation is called, often by name, and the result is then compared
 * in the store, in the text on the board and, where money moves, in the vault and the cash. Tables
 * of cases run operations that share a rule through the same steps. The store lives in BankScene
 * and outlasts a second Build, which is how a restart is imitated.
 */
#include <gtest/gtest.h>

#include <limits>

#include "score_test_scene.h"

namespace vk {
namespace {

using scoretest::BankScene;

// Calls an operation by name with one int, wrapped as a Value, and hands back what CallOperation
// reports.
bool Call(Component& c, const std::string& op, int arg) {
    const Value args[] = {Value(arg)};
    return c.CallOperation(op, args);
}

// One row for each kind of transaction: the operation, its two saved keys and the two texts. The
// texts are member pointers, because every row is used with a newly built ledger.
struct ServedCase {
    const char* op;
    const char* amountKey;
    const char* countKey;
    Text* BankInfo::*amountText;
    Text* BankInfo::*countText;
};

// Each call adds its amount to one total and 1 to another: 1200 and 800 give 2000 and two
// customers. A negative amount must change neither, or the count and the sum would no longer
// belong together.
TEST(BankLedger, EachServedTransactionAddsItsAmountAndOneCustomer) {
    for (const ServedCase c : {
             ServedCase{"AddDepositcash", "C_Deposit", "Deposit_Cus", &BankInfo::Deposit,
                        &BankInfo::DepositCustomers},
             ServedCase{"AddWithdrawcash", "C_Withdraw", "Withdraw_Cus", &BankInfo::Withdraw,
                        &BankInfo::WithdrawCustomers},
             ServedCase{"AddLoancash", "C_LoanGiven", "Loan_Cus", &BankInfo::Loan,
                        &BankInfo::LoanCustomers},
             ServedCase{"AddLoanReccash", "C_LoanRec", "Recover_Cus", &BankInfo::Recoverd,
                        &BankInfo::RecoveryCustomers},
         }) {
        BankScene b;
        b.Build({.ledger = true});
        ASSERT_TRUE(Call(*b.bank, c.op, 1200));
        ASSERT_TRUE(Call(*b.bank, c.op, 800));
        EXPECT_EQ(b.store.LoadInt(c.amountKey), 2000) << c.op;
        EXPECT_EQ(b.store.LoadInt(c.countKey), 2) << c.op;
        EXPECT_EQ((b.bank->*c.amountText)->text, "2000") << c.op;
        EXPECT_EQ((b.bank->*c.countText)->text, "2") << c.op;

        // The capture starts after the accepted calls, so the single line expected below comes
        // from the refused one.
        LogCapture lines(b.log);
        Call(*b.bank, c.op, -5);
        EXPECT_EQ(b.store.LoadInt(c.amountKey), 2000) << c.op << ": a negative amount is refused";
        EXPECT_EQ(b.store.LoadInt(c.countKey), 2) << c.op << ": and counts no customer";
        EXPECT_EQ(lines.Lines().size(), 1u);

        // The totals survive a restart and show again when play starts.
        b.Build({.ledger = true});
        // The second Build made a new ledger on the same store, so these texts can only come from
        // the saved totals.
        EXPECT_EQ((b.bank->*c.amountText)->text, "2000") << c.op;
        EXPECT_EQ((b.bank->*c.countText)->text, "2") << c.op;
    }
}

// A total that would pass the largest int stops there instead of wrapping to a negative number:
// 950 added to the maximum less 10 gives the maximum. The ATM fee shows ordinary adding, 30 + 20 =
// 50, and leaves the vault alone.
TEST(BankLedger, TotalsShowTheValueReadBackAndStopAtTheIntRange) {
    BankScene b;
    b.store.StoreInt("BR", std::numeric_limits<int>::max() - 10);
    b.store.StoreInt("AtmFee", 30);
    b.Build({.ledger = true});
    EXPECT_EQ(b.bank->ATMTax->text, "30");
    b.bank->AddAtmTax(20);
    EXPECT_EQ(b.store.LoadInt("AtmFee"), 50);
    EXPECT_EQ(b.bank->ATMTax->text, "50");
    EXPECT_EQ(b.vault->Money, 0) << "the ATM deposits its fee itself";
    b.bank->AddBillReturn(950);
    EXPECT_EQ(b.store.LoadInt("BR"), std::numeric_limits<int>::max());
    EXPECT_EQ(b.bank->BillsReturn->text, std::to_string(std::numeric_limits<int>::max()));
}

struct FeeCase {
    const char* op;
    const char* key;
    Text* BankInfo::*text;
};

// The vault starts at 900 of 1000. The first fee makes 950, the second 1000, and the third would
// make 1050, so it is dropped whole: vault, cash and saved total all stay as they are. That leaves
// 100 recorded from three calls of 50.
TEST(BankLedger, AFeeGoesIntoTheVaultAndTheCashOnlyWhenTheVaultHasRoom) {
    for (const FeeCase c : {FeeCase{"AddWithdrawTax", "WidraFee", &BankInfo::WidtrawTax},
                            FeeCase{"AddLoanTax", "LoanFee", &BankInfo::LoanTax},
                            FeeCase{"Update_TotalTaxofBill", "BT", &BankInfo::BillTax}}) {
        BankScene b;
        b.Build({.cash = 900, .vaultMoney = 900, .vaultLimit = 1000, .ledger = true});
        ASSERT_TRUE(Call(*b.bank, c.op, 50));
        EXPECT_EQ(b.vault->Money, 950) << c.op;
        EXPECT_FLOAT_EQ(b.score->TotalCoins, 950) << c.op;
        EXPECT_EQ(b.store.LoadInt(c.key), 50) << c.op;
        EXPECT_EQ((b.bank->*c.text)->text, "50") << c.op;
        EXPECT_EQ(b.EffectsUnder(b.canvas).size(), 1u) << c.op << ": the gain flies in";

        Call(*b.bank, c.op, 50);  // fills the vault exactly
        Call(*b.bank, c.op, 50);  // no room left
        EXPECT_EQ(b.vault->Money, 1000) << c.op;
        EXPECT_FLOAT_EQ(b.score->TotalCoins, 1000) << c.op;
        EXPECT_EQ(b.store.LoadInt(c.key), 100) << c.op << ": a dropped fee is not recorded";

        // Zero and negative fees are ignored too, so a fee can never lower a total.
        Call(*b.bank, c.op, 0);
        Call(*b.bank, c.op, -10);
        EXPECT_EQ(b.store.LoadInt(c.key), 100) << c.op;
        EXPECT_FLOAT_EQ(b.score->TotalCoins, 1000) << c.op;
    }
}

// The charge of 100 is taken from the cash and the vault together or from neither. Having 500 in
// one does not help when the other holds 60, while exactly 100 in both is enough.
TEST(BankLedger, CleaningIsChargedOnlyWhenTheVaultAndTheCashBothHoldIt) {
    struct Case {
        float cash;
        int vault;
        bool charged;
    };
    for (const Case c :
         {Case{500, 500, true}, Case{500, 60, false}, Case{60, 500, false}, Case{100, 100, true}}) {
        BankScene b;
        b.Build({.cash = c.cash, .vaultMoney = c.vault, .ledger = true});
        // A mark no charge would write, so that finding it afterwards shows a refused charge left
        // the text alone.
        b.bank->CleaningCharges->text = "-";
        b.bank->ChargeForCleaning(100);
        const float cashAfter = c.charged ? c.cash - 100 : c.cash;
        const int vaultAfter = c.charged ? c.vault - 100 : c.vault;
        EXPECT_FLOAT_EQ(b.score->TotalCoins, cashAfter) << c.cash << "/" << c.vault;
        EXPECT_EQ(b.vault->Money, vaultAfter) << c.cash << "/" << c.vault;
        EXPECT_EQ(b.bank->CleaningCharges->text, c.charged ? "100" : "-");
    }
}

// The figure is the sum of the drawers and the used cash: 500 + 0 + 1000 + 0 + 300 = 1800, and
// 6900 + 100 = 7000, so 8800 is shown. The vault's amount is shown apart from it, as 1234 - 234 =
// 1000.
TEST(BankLedger, CounterCashAddsTheFiveDeskDrawersAndTheUsedCash) {
    BankScene b;
    b.Build({.cash = 1234, .vaultMoney = 1234, .ledger = true});
    const int drawers[] = {500, 0, 1000, 0, 300};
    // The drawers' money is written only to the store, under each desk's own key, so the sum must
    // be read from there.
    for (int i = 0; i < 5; ++i) b.store.StoreInt(b.desks[i]->SavedMoneyKey, drawers[i]);
    b.store.StoreInt("UsedCash", 6900);
    LogCapture lines(b.log);
    b.bank->AddUsedcash(100);
    EXPECT_TRUE(lines.Contains("Used cash total: 7000"));
    b.score->Subpoint(234);

    b.bank->GetCounter_Cash();
    EXPECT_EQ(b.bank->CounterCash_text->text, "8800");
    EXPECT_EQ(b.bank->VaultAmount->text, "1000");

    b.Build({.cash = 1000, .vaultMoney = 1000, .ledger = true});
    EXPECT_EQ(b.bank->CounterCash_text->text, "8800") << "shown when play starts";
}

// The fields and operations are looked up by these strings, so the spelling is part of the
// contract, "Recoverd" and "WidtrawTax" included. Renaming one would make its lookup return null.
TEST(BankLedger, TheLedgerAnswersToItsDesignNames) {
    const TypeInfo& t = TypeOf<BankInfo>();
    for (const char* f :
         {"Deposit", "DepositCustomers", "Withdraw", "WithdrawCustomers", "Loan", "LoanCustomers",
          "Recoverd", "RecoveryCustomers", "VaultAmount", "ATMTax", "LoanTax", "WidtrawTax",
          "BillTax", "BillsReturn", "CounterCash_text", "CleaningCharges"}) {
        EXPECT_NE(t.FindField(f), nullptr) << f;
    }
    for (const char* op :
         {"AddDepositcash", "AddWithdrawcash", "AddLoancash", "AddLoanReccash", "AddAtmTax",
          "AddWithdrawTax", "AddLoanTax", "Update_TotalTaxofBill", "AddBillReturn", "AddUsedcash",
          "ChargeForCleaning", "GetCounter_Cash", "UnlockWithdrawDesk", "UnlockAtmDesk",
          "UnlockLoanDesk", "UnlockLoanRecDesk", "UnlockBillsDesk"}) {
        EXPECT_NE(t.FindOp(op), nullptr) << op;
    }
    // A second ledger added to the scene must not replace the first as the instance that others
    // get.
    BankScene b;
    b.Build({.ledger = true});
    GameObject& second = b.scene->Spawn("SecondLedger");
    second.AddComponent<BankInfo>();
    EXPECT_EQ(b.scene->Instance<BankInfo>(), b.bank) << "the first ledger stays";
}

}  // namespace
}  // namespace vk
