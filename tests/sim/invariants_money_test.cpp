// The money rules of the invariant checker: the bank's own moves keep them, and each rule
// catches the fault it is there for.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "cash/rack_manager.h"
#include "core/bank_info.h"
#include "core/money_ledger.h"
#include "core/money_move.h"
#include "core/score_manager.h"
#include "platform/core/scene.h"
#include "sim/case_label.h"
#include "watched_bank.h"

namespace vk {
namespace {

// Runs a bank under the invariant checker, changes its money, and compares the rule name the
// checker gives with the one expected, where an empty string means that no rule is broken. Pools
// holds references to the live drawer, vault, cash total and hands, so it owns nothing and must
// not outlive the scene it was taken from. A fault case can write a field, note the change in the
// ledger, save the holder, or leave one of these out, and what is left out or mismatched decides
// which rule fires.
struct Pools {
    Scene& scene;
    Counter& deposit;
    Counter& vault;
    ScoreManager& score;
    PlayerObjectHolderManager& hands;

    // A pool changed as its owner would report it, but by the test's hand.
    void Move(Component& holder, MoneyPool pool, int delta) {
        // Reports only: the holder's own Money stays as it was, so a case that wants a consistent
        // change must also write the field by the same delta.
        NoteMoney(scene, pool, holder, delta, "test");
    }
};

// Looks the components up in the scene it is given. Call it after a restart, not before, as
// ANewSceneIsTakenAsItIs does.
Pools PoolsOf(Scene& scene) {
    auto* rack = scene.Instance<RackManager>();
    auto* score = scene.Instance<ScoreManager>();
    auto* hands = scene.FindObjectOfType<PlayerObjectHolderManager>(true);
    EXPECT_TRUE(rack && rack->Deposit_Counter && rack->Vault && score && hands);
    return Pools{scene, *rack->Deposit_Counter, *rack->Vault, *score, *hands};
}

TEST(InvariantMoney, TheBanksOwnMovesKeepEveryRule) {
    WatchedBank bank;
    // A cashier serves the deposit queue; the player carries the drawer to the vault, buys a
    // limit raise with cash and hands a bundle back to the desk.
    bank.store().StoreInt("DepositHired", 1);
    // The cash total is stored as a float and the vault as an int, and both start at the same
    // 5000.
    bank.store().StoreFloat("TotalMoney", 5000.0f);
    bank.store().StoreInt("VaultMoney", 5000);
    ASSERT_EQ(bank.Run("restart\nwait 60").exitCode, kScenarioPassed);
    const ScenarioOutcome carried = bank.Run(R"(
look Desks/DepositDesk/CashTray
call DepositPick SetActive true
down DepositPick
wait 2
look Vault/CashTray
call DepositDrop SetActive true
down DepositDrop
wait 2
call DepositDesk:Counter IncreaseLimit
call ScoreManager Subpoint 300
look Vault/CashTray
call DepositPick SetActive true
down DepositPick
wait 0.3
look Desks/DepositDesk/CashTray
call DepositDrop SetActive true
down DepositDrop
wait 0.5
wait 20
)");
    EXPECT_EQ(carried.exitCode, kScenarioPassed) << carried.message;
    EXPECT_EQ(bank.BrokenRule(), "") << bank.Report();
    // The waits add up to 60 + 2 + 2 + 0.3 + 0.5 + 20 = 84.8 seconds, about 5088 frames at 60 a
    // second, so passing 5000 shows that the checker looked at nearly all of both runs.
    EXPECT_GT(bank.checker().framesChecked(), 5000);
    // The cashier served someone, and the player's bundles went round.
    EXPECT_GT(std::get<std::int32_t>(
                  bank.store().Get("Deposit_Cus").value_or(StoreValue{std::int32_t{0}})),
              0);
}

// One fault: breakIt turns a whole bank into a broken one, and rule is the exact name CheckNow
// must then return.
struct MoneyCase {
    const char* label;
    std::function<void(Pools&)> breakIt;
    const char* rule;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << c.label;
}

class InvariantMoneyRule : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(InvariantMoneyRule, CatchesItsFault) {
    // Each case builds a bank of its own, so breakIt can leave its fault in place without reaching
    // the next case.
    WatchedBank bank;
    bank.Wait(2.0);
    ASSERT_EQ(bank.CheckNow(), "") << bank.Report();
    Pools pools = PoolsOf(bank.scene());
    // Cash in the vault, as the bank brings it in.
    pools.vault.Deposit(1000);
    // Goes with the vault deposit above: that deposit alone would break money.booked, as one of
    // the cases shows. The bank is then checked again, so a rule reported after breakIt can only
    // come from breakIt.
    pools.score.AddPoints(1000.0f);
    ASSERT_EQ(bank.CheckNow(), "") << bank.Report();
    GetParam().breakIt(pools);
    EXPECT_EQ(bank.CheckNow(), GetParam().rule) << bank.Report();
    // ASSERT rather than EXPECT, because the next line dereferences the violation.
    ASSERT_TRUE(bank.checker().violation());
    EXPECT_NE(bank.checker().violation()->Text().find("invariant broken at frame"),
              std::string::npos);
}

// Grouped by rule. A fault should break only the rule it names, so the cases for limits and
// bundles write the field, note the same delta and save, which keeps money.explained and
// money.saved content.
const MoneyCase kMoneyCases[] = {
    {"drawer written behind its owner", [](Pools& p) { p.deposit.Money += 500; },
     "money.explained"},
    {"cash total written behind its owner", [](Pools& p) { p.score.TotalCoins += 100.0f; },
     "money.explained"},
    {"owner reports a move it did not make",
     [](Pools& p) { p.Move(p.vault, MoneyPool::Drawer, 500); }, "money.explained"},
    {"pick makes a bundle out of nothing",
     [](Pools& p) {
         // The scope closes when the lambda returns, so the pick is complete before the check.
         // Carried cash rose by 500 inside it and no pool fell, so the operation nets +500 instead
         // of 0.
         const MoneyScope pick(p.scene, "Pick", &p.hands);
         p.hands.Money += 500;
         p.Move(p.hands, MoneyPool::Carried, 500);
         p.hands.Save();
     },
     "money.balance"},
    {"drop into the vault not booked on the cash total",
     [](Pools& p) {
         // The 500 reaches the hands before the scope opens and is not part of the drop. Inside
         // the drop the vault's +500 and the hands' -500 cancel out, but the cash total gets
         // nothing.
         p.hands.Money = 500;
         p.Move(p.hands, MoneyPool::Carried, 500);
         p.hands.Save();
         const MoneyScope drop(p.scene, "Drop", &p.hands);
         p.vault.Deposit(500);
         p.hands.Money = 0;
         p.Move(p.hands, MoneyPool::Carried, -500);
         p.hands.Save();
     },
     "money.balance"},
    {"served deposit moves another amount",
     [](Pools& p) {
         // The scope states an amount of 1000 while the drawer gains 900, so the operation is 100
         // short.
         const MoneyScope served(p.scene, "PerformOperation", &p.deposit, 1000);
         p.deposit.Deposit(900);
     },
     "money.balance"},
    {"fee reaches the vault but not the cash total",
     [](Pools& p) {
         // The deposit matches its stated 500; what upsets the balance is the 25 put in the vault
         // with no equal AddPoints.
         const MoneyScope served(p.scene, "PerformOperation", &p.deposit, 500);
         p.deposit.Deposit(500);
         p.vault.Deposit(25);
     },
     "money.balance"},
    {"purchase taken from the vault only",
     [](Pools& p) {
         // A purchase of 100 has to lower the vault and the cash total alike; here the vault falls
         // by 100 and the total by 0.
         const MoneyScope spent(p.scene, "Subpoint", &p.score, 100);
         p.vault.WithDraw(100);
     },
     "money.balance"},
    {"grant into the vault alone",
     [](Pools& p) {
         // ABonusPaidInsideAPickIsMoneyOfItsOwn opens the same grant of 50 and passes, because it
         // also adds 50 to the cash total.
         const MoneyScope grant(p.scene, "Grant", &p.score, 50, true);
         p.vault.Deposit(50);
     },
     "money.balance"},
    {"vault pays out outside any purchase", [](Pools& p) { p.vault.WithDraw(100); },
     "money.booked"},
    {"vault takes cash the cash total never sees", [](Pools& p) { p.vault.Deposit(100); },
     "money.booked"},
    {"drawer filled past its limit",
     [](Pools& p) {
         // Assigning the value and noting the same value as the delta agree only while the drawer
         // holds 0 beforehand. With cash already in it, the note would no longer match the change
         // and money.explained would be at stake.
         p.deposit.Money = p.deposit.MoneyLimit + 500;
         p.Move(p.deposit, MoneyPool::Drawer, p.deposit.MoneyLimit + 500);
         p.deposit.Save();
     },
     "money.limit"},
    {"drawer below zero",
     [](Pools& p) {
         p.deposit.Money = -100;
         p.Move(p.deposit, MoneyPool::Drawer, -100);
         p.deposit.Save();
     },
     "money.limit"},
    {"carried stack past its limit",
     [](Pools& p) {
         // Goes over by a whole bundle of 500, to stay clear of the half bundle that the next case
         // is about.
         p.hands.Money = p.hands.MoneyLimit + 500;
         p.Move(p.hands, MoneyPool::Carried, p.hands.MoneyLimit + 500);
         p.hands.Save();
     },
     "money.limit"},
    {"half a bundle carried",
     [](Pools& p) {
         // Half of a 500 bundle, written, noted and saved alike, so that only the bundle size is
         // wrong.
         p.hands.Money = 250;
         p.Move(p.hands, MoneyPool::Carried, 250);
         p.hands.Save();
     },
     "money.bundles"},
    {"drawer differs from its save",
     [](Pools& p) {
         // Only the stored value moves. The drawer and the ledger still agree, so the fault shows
         // only in a comparison with the store.
         p.scene.services().store->StoreInt(p.deposit.SavedMoneyKey, p.deposit.Money + 500);
     },
     "money.saved"},
    {"cash total differs from its save",
     [](Pools& p) {
         p.scene.services().store->StoreFloat("TotalMoney", p.score.TotalCoins + 50.0f);
     },
     "money.saved"},
};

INSTANTIATE_TEST_SUITE_P(Faults, InvariantMoneyRule, ::testing::ValuesIn(kMoneyCases),
                         [](const ::testing::TestParamInfo<MoneyCase>& c) {
                             // GoogleTest wants unique test names without spaces, so the labels go
                             // through CaseLabel; keep them distinct.
                             return CaseLabel(c.param.label);
                         });

TEST(InvariantMoney, ABonusPaidInsideAPickIsMoneyOfItsOwn) {
    WatchedBank bank;
    bank.Wait(1.0);
    Pools pools = PoolsOf(bank.scene());
    pools.deposit.Deposit(500);
    ASSERT_EQ(bank.CheckNow(), "") << bank.Report();
    {
        // A pick that completes an onboarding step: the bundle moves, and the step's bonus
        // comes into the vault and onto the cash total on the way.
        const MoneyScope pick(bank.scene(), "Pick", &pools.hands);
        pools.deposit.WithDraw(500);
        pools.hands.Money += 500;
        NoteMoney(bank.scene(), MoneyPool::Carried, pools.hands, 500, "test");
        pools.hands.Save();
        // Opened inside the pick and closed before it, as the later declared of the two. The pick
        // nets -500 + 500 = 0 by itself, and the 50 on vault and total belongs to the grant;
        // counted against the pick, it would look like money from nowhere.
        const MoneyScope bonus(bank.scene(), "Grant", &pools.score, 50, true);
        pools.vault.Deposit(50);
        pools.score.AddPoints(50.0f);
    }
    EXPECT_EQ(bank.CheckNow(), "") << bank.Report();
}

TEST(InvariantMoney, ALimitLoweredUnderAFullDrawerIsNoFault) {
    WatchedBank bank;
    bank.Wait(1.0);
    Pools pools = PoolsOf(bank.scene());
    pools.deposit.Deposit(1000);
    ASSERT_EQ(bank.CheckNow(), "") << bank.Report();
    // The unlimited deposit ending gives the drawer back a limit below what it holds.
    pools.deposit.MoneyLimit = 500;
    EXPECT_EQ(bank.CheckNow(), "") << bank.Report();
    // The drawer held 1000 under a limit of 500 without a fault. Growing to 1500 while already
    // over the limit is what breaks the rule.
    pools.deposit.Money += 500;
    NoteMoney(bank.scene(), MoneyPool::Drawer, pools.deposit, 500, "test");
    pools.deposit.Save();
    EXPECT_EQ(bank.CheckNow(), "money.limit") << bank.Report();
}

TEST(InvariantMoney, ANewSceneIsTakenAsItIs) {
    WatchedBank bank;
    bank.Wait(1.0);
    // A save edited between runs is not a fault of the run that loads it.
    bank.store().StoreInt("DepositMoney", 700);
    ASSERT_EQ(bank.Run("restart\nwait 1").exitCode, kScenarioPassed);
    EXPECT_EQ(bank.BrokenRule(), "") << bank.Report();
    // Shows that the edited save was really loaded, so the empty rule above is not a pass by
    // default.
    EXPECT_EQ(PoolsOf(bank.scene()).deposit.Money, 700);
}

// The bank's own holders move through MoveMoney: each change lands in the ledger with its
// counterpart, and a move between two holders keeps every rule without a named operation.
TEST(InvariantMoney, TheBanksHoldersBookBothSidesOfEveryMove) {
    WatchedBank bank;
    bank.Wait(1.0);
    Pools pools = PoolsOf(bank.scene());
    ASSERT_EQ(bank.CheckNow(), "") << bank.Report();
    MoneyLedger& ledger = bank.scene().System<MoneyLedger>();

    struct Step {
        const char* label;
        std::function<void()> act;
        MoneyPool fromPool, toPool;
        const Component* from;
        const Component* to;
        const char* reason;
    };
    // The order matters: the first step puts 1000 in the drawer and the second takes 500, which
    // leaves the 500 that the last pick of this test needs.
    const Step steps[] = {
        {"a drawer's own deposit", [&] { pools.deposit.Deposit(1000); }, MoneyPool::Outside,
         MoneyPool::Drawer, nullptr, &pools.deposit, "Deposit"},
        {"a bundle off the desk into the hands",
         [&] { MoveMoney(bank.scene(), &pools.deposit, &pools.hands, 500, MoneyReason::Pick); },
         MoneyPool::Drawer, MoneyPool::Carried, &pools.deposit, &pools.hands, "Pick"},
        {"cash onto the total", [&] { pools.score.AddPoints(100.0f); }, MoneyPool::Outside,
         MoneyPool::CashTotal, nullptr, &pools.score, "CashGain"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        const std::size_t start = ledger.moves().size();
        s.act();
        // Exactly two entries for each move, the giving side first and the taking side second; the
        // outside has a pool but a null holder.
        ASSERT_EQ(ledger.moves().size(), start + 2);
        const MoneyMove& given = ledger.moves()[start];
        const MoneyMove& taken = ledger.moves()[start + 1];
        EXPECT_EQ(given.pool, s.fromPool);
        EXPECT_EQ(taken.pool, s.toPool);
        EXPECT_EQ(given.holder, s.from);
        EXPECT_EQ(taken.holder, s.to);
        EXPECT_EQ(given.delta, -taken.delta);
        EXPECT_STREQ(taken.op, s.reason);
    }
    // The last step raised the cash total by 100 with no vault move, and that breaks no rule.
    EXPECT_EQ(bank.CheckNow(), "") << bank.Report();

    // A fee comes from outside into the vault and onto the cash total, booked as a fee.
    auto* info = bank.scene().Instance<BankInfo>();
    ASSERT_NE(info, nullptr);
    const std::size_t start = ledger.moves().size();
    info->AddWithdrawTax(50);
    // Two moves with two sides each: outside to vault, and outside to cash total.
    ASSERT_EQ(ledger.moves().size(), start + 4);
    double intoVault = 0.0;
    double ontoTotal = 0.0;
    for (std::size_t i = start; i < ledger.moves().size(); ++i) {
        const MoneyMove& m = ledger.moves()[i];
        EXPECT_STREQ(m.op, "Fee");
        // Summing by holder leaves out the entries of the outside, whose negative deltas would
        // bring the whole sum to 0.
        if (m.holder == &pools.vault) intoVault += m.delta;
        if (m.holder == &pools.score) ontoTotal += m.delta;
    }
    EXPECT_EQ(intoVault, 50.0);
    EXPECT_EQ(ontoTotal, 50.0);
    EXPECT_EQ(bank.CheckNow(), "") << bank.Report();

    MoveMoney(bank.scene(), &pools.deposit, &pools.hands, 500, MoneyReason::Pick);
    EXPECT_EQ(bank.CheckNow(), "") << bank.Report();
    // 500 from the step above and 500 from this pick.
    EXPECT_EQ(pools.hands.Money, 1000);
    EXPECT_EQ(bank.store().LoadInt("CashInHand"), 1000) << "each holder saves its side";
}

}  // namespace
}  // namespace vk
