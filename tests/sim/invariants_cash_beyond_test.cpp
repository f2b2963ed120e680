// The rules of the cash beyond the desks: gold income, gold purchases, the ATM's fees and
// refills, gold that only grows and loose cash that adds up; each catches the fault it is for.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cash/atm.h"
#include "cash/atm_ai.h"
#include "cash/cash_generator.h"
#include "cash/cash_to_gold_conversion.h"
#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/money_ledger.h"
#include "core/money_move.h"
#include "core/score_manager.h"
#include "platform/core/scene.h"
#include "watched_bank.h"

namespace vk {
namespace {

// Breaks the money rules on purpose, one fault per case, and requires the checker to name exactly
// the rule that was broken. Beyond gathers references to the parts a fault needs; they point into
// the watched bank's scene and must not outlive it. The table test first proves the bank has no
// broken rule, then applies the fault and checks again. Faults often sit inside a MoneyScope,
// which declares the kind and amount of a move while the body does something else. The last test
// makes the stations' own moves and expects no broken rule.
struct Beyond {
    Scene& scene;
    Counter& vault;
    Counter& table;
    ScoreManager& score;
    CashToGoldConversion& gold;
    Atm& atm;
    CashGenerator& loose;

    // perentage takes the fee as money, not as a rate: for an amount of 1000, 50 is the right 5
    // percent.
    ATM_AI& Visitor(int amount, int fee) {
        auto& ai = scene.Spawn("Visitor").AddComponent<ATM_AI>();
        ai.amount = amount;
        ai.perentage = fee;
        return ai;
    }
};

// Gives the first counter of that department, or null when the scene has none; the caller asserts
// on it.
Counter* TableOf(Scene& scene) {
    for (Counter* c : scene.FindObjectsOfType<Counter>(true)) {
        if (c->Department == Countertype::GeneratedCashTable) return c;
    }
    return nullptr;
}

struct BeyondCase {
    const char* label;
    std::function<void(Beyond&)> breakIt;
    const char* rule;
    // The default lets a case leave this out; the test skips it when empty.
    std::function<void(Beyond&)> before = nullptr;  // a sound move, checked before the fault
};

void PrintTo(const BeyondCase& c, std::ostream* os) {
    *os << c.label;
}

class InvariantCashBeyond : public ::testing::TestWithParam<BeyondCase> {};

TEST_P(InvariantCashBeyond, CatchesItsFault) {
    WatchedBank bank;
    bank.Wait(2.0);
    ASSERT_EQ(bank.CheckNow(), "") << bank.Report();
    Scene& scene = bank.scene();
    auto* rack = scene.Instance<RackManager>();
    auto* gold = scene.FindObjectOfType<CashToGoldConversion>(true);
    auto* atm = scene.FindObjectOfType<Atm>(true);
    auto* loose = scene.Instance<CashGenerator>();
    Counter* table = TableOf(scene);
    // Has to come before Beyond is built, which dereferences these pointers.
    ASSERT_TRUE(rack && rack->Vault && gold && atm && loose && table);
    Beyond b{scene, *rack->Vault, *table, *scene.Instance<ScoreManager>(), *gold, *atm, *loose};
    // Vault and cash total rise by the same 1000, so the next check still finds nothing wrong. A
    // deposit without the points would itself be a fault.
    b.vault.Deposit(1000);
    b.score.AddPoints(1000.0f);
    if (GetParam().before) GetParam().before(b);
    // Checked again after the setup, so a broken rule below can come from breakIt alone.
    ASSERT_EQ(bank.CheckNow(), "") << bank.Report();
    GetParam().breakIt(b);
    EXPECT_EQ(bank.CheckNow(), GetParam().rule) << bank.Report();
}

const BeyondCase kBeyondCases[] = {
    {"gold income without earning bars",
     [](Beyond& b) {
         const MoneyScope income(b.scene, "GoldIncome", &b.gold, 500);
         MoveMoney(b.scene, nullptr, &b.table, 500, MoneyReason::Generated);
     },
     "money.balance"},
    {"gold income into the vault",
     [](Beyond& b) {
         // The bar is set so that this case differs from the one above: what is wrong here is
         // where the money goes.
         b.gold.GoldBars = 1;
         const MoneyScope income(b.scene, "GoldIncome", &b.gold, 500);
         b.vault.Deposit(500);
     },
     "money.balance"},
    {"a gold bar not paid for",
     [](Beyond& b) {
         // The scope declares a purchase for 5000, but the bar appears and no cash leaves the
         // vault.
         const MoneyScope purchase(b.scene, "GoldPurchase", &b.gold, 5000);
         MoveMoney(b.scene, nullptr, &b.gold, CashToGoldConversion::kBarValue,
                   MoneyReason::GoldBuy);
     },
     "money.balance"},
    {"gold that falls",
     [](Beyond& b) {
         MoveMoney(b.scene, &b.gold, nullptr, CashToGoldConversion::kBarValue,
                   MoneyReason::GoldSell);
     },
     "money.gold",
     [](Beyond& b) {
         // Gives the bank a bar first, so there is gold to fall. As a reward it breaks no rule.
         MoveMoney(b.scene, nullptr, &b.gold, CashToGoldConversion::kBarValue, MoneyReason::Reward);
     }},
    {"an ATM fee that is not 5 percent",
     [](Beyond& b) {
         // 60 of 1000 is 6 percent. Vault and total both get the 60, so the rate is the one thing
         // wrong.
         ATM_AI& visitor = b.Visitor(1000, 60);
         const MoneyScope fee(b.scene, "AtmFee", &visitor, 60);
         b.vault.Deposit(60);
         b.score.AddPoints(60.0f);
     },
     "money.balance"},
    {"an ATM fee the cash total never sees",
     [](Beyond& b) {
         // Here the rate is right, but AddPoints is left out.
         ATM_AI& visitor = b.Visitor(1000, 50);
         const MoneyScope fee(b.scene, "AtmFee", &visitor, 50);
         b.vault.Deposit(50);
     },
     "money.balance"},
    {"an ATM refill out of the vault",
     [](Beyond& b) {
         const MoneyScope refill(b.scene, "AtmRefill", &b.atm, 1000);
         b.vault.WithDraw(500);
     },
     "money.balance"},
    {"loose cash counted at a desk that is not there",
     [](Beyond& b) { b.loose.droppedCashCount += 1; }, "cash.loose"},
    {"a loose cash object in hand that is not counted",
     [](Beyond& b) {
         // The order matters: the cash must be in hand before the count is set to 0, so that
         // object and count disagree.
         b.loose.SpawnCash();
         b.loose.PickNearestCash();
         b.loose.pickedCashCount = 0;
     },
     "cash.loose"},
};

INSTANTIATE_TEST_SUITE_P(Rules, InvariantCashBeyond, ::testing::ValuesIn(kBeyondCases));

TEST(InvariantCashBeyondPlay, TheStationsAndTheAtmsOwnMovesKeepEveryRule) {
    WatchedBank bank;
    bank.Wait(2.0);
    Scene& scene = bank.scene();
    auto* gold = scene.FindObjectOfType<CashToGoldConversion>(true);
    auto* atm = scene.FindObjectOfType<Atm>(true);
    ASSERT_TRUE(gold && atm);
    bank.store().StoreInt("Atm_Lock", 1);
    auto& score = *scene.Instance<ScoreManager>();
    auto& vault = *scene.Instance<RackManager>()->Vault;
    // Raised together, as in the test above, to give the moves below money to work with.
    vault.Deposit(20000);
    score.AddPoints(20000.0f);
    gold->gameObject().SetActive(true);
    gold->AddCash();
    gold->AddCash();
    atm->WatchVideo_Refill();
    // Comes after the two purchases, because income without bars is itself one of the faults
    // above.
    gold->GenerateCash();
    bank.Wait(1.0);
    EXPECT_EQ(gold->GoldBars, 2);
    EXPECT_EQ(atm->Money, atm->MoneyLimit);
    EXPECT_EQ(bank.BrokenRule(), "") << bank.Report();
}

}  // namespace
}  // namespace vk
