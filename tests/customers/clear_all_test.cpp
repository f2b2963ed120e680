// Clearing every customer for a watched video, and its reward.

#include <gtest/gtest.h>

#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/game_manager.h"
#include "core/score_manager.h"
#include "customers/customer_ai.h"
#include "customers/customer_bank.h"
#include "customers/customer_manager.h"
#include "customers/pc_manager.h"
#include "platform/core/scene.h"

namespace vk::customers_test {
namespace {

using ClearAll = CustomerBank;

// Vault and cash are read together, because a reward must raise both by the same amount.
struct Money {
    int vault;
    float cash;
};

// Returns copies, so a reading taken before the call stays as it was when the bank changes.
Money Now(CustomerBank& bank, Scene& scene) {
    return {bank.racks().Vault->Money, scene.Instance<ScoreManager>()->TotalCoins};
}

// The reward is 2500 and is paid whole or not at all: with room for 2499 the vault and the cash
// stay as they were.
TEST_F(ClearAll, TheRewardIsPaidOnlyWhenTheVaultHasRoom) {
    struct Case {
        const char* what;
        int roomLeft;
        int paid;
    };
    const Case cases[] = {{"room for it", 2500, 2500}, {"room for less", 2499, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case gets a fresh game, which is why the count of shown videos is 1 in both.
        Load();
        Counter& vault = *racks().Vault;
        // Counted back from the limit, so the case holds whatever limit the bank starts with.
        vault.Money = vault.MoneyLimit - k.roomLeft;
        GameManager& gm = *scene().Instance<GameManager>();
        PcManager& pc = *scene().Instance<PcManager>();
        // The button, the terminal and a half-typed amount are put in place first; otherwise the
        // checks that they are gone would pass without proving anything.
        gm.panels.b_instant_dayend->SetActive(true);
        pc.PCScreen_panle->SetActive(true);
        pc.typedAmounts[Countertype::Deposit] = "12";
        const Money before = Now(*this, scene());

        manager().ClearAllCustomers();
        const Money after = Now(*this, scene());
        EXPECT_EQ(after.vault - before.vault, k.paid);
        EXPECT_FLOAT_EQ(after.cash - before.cash, static_cast<float>(k.paid));
        // Paid or not, the terminal closes and the instant day-end button goes.
        EXPECT_FALSE(gm.panels.b_instant_dayend->activeSelf());
        EXPECT_FALSE(pc.PCScreen_panle->activeSelf());
        EXPECT_EQ(pc.typedAmounts[Countertype::Deposit], "");
        EXPECT_EQ(game().video().shows(), 1);
    }
}

TEST_F(ClearAll, EveryQueuedCustomerLeavesAndIsGoneAtTheExit) {
    Load();
    // The two rounds use spawn points 0 and 1 and lie 2 s apart, so every department gets two
    // customers that do not start on the same spot.
    for (int round = 0; round < 2; ++round) {
        for (Countertype d : kCustomerDepartments) SpawnFor(d, round);
        Run(2.0);
    }
    // Waits on only two of the queues, as a sign that customers are in place; the others may still
    // be filling when everyone is cleared.
    ASSERT_TRUE(RunUntil(
        [&] {
            return manager().ActiveInvestmentCustomers() == 2 && manager().ActiveCustomers() == 2;
        },
        60.0));
    manager().ClearAllCustomers();
    // No frame runs between the call and these checks, so the queues must be emptied and the
    // customers sent off within the call itself.
    for (Countertype d : kCustomerDepartments) EXPECT_TRUE(manager().QueueOf(d)->empty());
    for (CustomerAI* c : Customers()) EXPECT_EQ(c->currentState, CustomerState::Returning);
    // Leaving takes time, since the customers walk to the exit. The watch looks on in each frame
    // and reports any that vanish elsewhere or before they have finished.
    EXPECT_TRUE(RunUntil([&] { return Customers().empty(); }, 90.0));
    EXPECT_TRUE(watch.faults().empty()) << ::testing::PrintToString(watch.faults());
}

TEST_F(ClearAll, WithoutAVideoOnlyTheNotAvailablePopupShows) {
    Load();
    // Set after Load, because Load makes a new game and with it a new video service.
    game().video().SetMode(ScriptedVideoService::Mode::None);
    CustomerAI& c = SpawnFor(Countertype::Deposit);
    ASSERT_TRUE(RunUntil([&] { return c.currentState == CustomerState::Billing; }, 60.0));
    GameManager& gm = *scene().Instance<GameManager>();
    gm.panels.b_instant_dayend->SetActive(true);
    const Money before = Now(*this, scene());

    // With no video to watch, the call must leave the rest alone: the customer keeps its place and
    // state, the button stays and the vault is unchanged.
    manager().ClearAllCustomers();
    Run(0.5);
    EXPECT_TRUE(gm.panels.VideoNotAvailible->activeSelf());
    EXPECT_TRUE(gm.panels.b_instant_dayend->activeSelf());
    EXPECT_EQ(manager().GetCurrunt_customer(), &c);
    EXPECT_EQ(c.currentState, CustomerState::Billing);
    EXPECT_EQ(Now(*this, scene()).vault, before.vault);
}

}  // namespace
}  // namespace vk::customers_test
