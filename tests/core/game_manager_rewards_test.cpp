/*
 * Checks what the shop's videos pay and what they leave in the save. A scripted video service
 * stands behind them and, unless a test sets another mode, each video counts as watched. Two of
 * the rewards count videos in the store, pay on the third and go back to zero; the other two pay
 * at once. Cash and vault both start at 100, so a payment of 2000 reads as 2100, and the tests
 * check for each reward whether the vault rises with the cash.
 */
#include <gtest/gtest.h>

#include "game_manager_fixture.h"

namespace vk::testing {
namespace {

struct ShopVideos : SmallBank {
    // Cash 100 and vault 100 after the first-start grant.
    void SetUp() override {
        SmallBank::SetUp();
        Load();
        Wait(3.0f);  // the grant's cash effect has settled
    }
};

TEST_F(ShopVideos, TheThirdCashAndDiamondVideoPaysAndTheCountStartsAgain) {
    gm().GetCoins2000_2Diamond();
    gm().GetCoins2000_2Diamond();
    EXPECT_EQ(TextOf(gm().panels.text1500), "2");
    EXPECT_EQ(store.LoadInt("WatchCount1500"), 2);
    EXPECT_FALSE(store.HasPendingChanges()) << "each count is flushed";
    EXPECT_FLOAT_EQ(score().TotalCoins, 100.0f);
    EXPECT_EQ(vault().Money, 100);
    EXPECT_EQ(score().diamonds, 0);
    EXPECT_FALSE(Shown("Congratulation"));

    // The shop is opened by hand so that the payout can be seen to close it.
    gm().panels.shop->SetActive(true);
    gm().GetCoins2000_2Diamond();
    // The third video adds 2000 to the cash and the same to the vault.
    EXPECT_FLOAT_EQ(score().TotalCoins, 2100.0f);
    EXPECT_EQ(vault().Money, 2100);
    EXPECT_EQ(score().diamonds, 2);
    EXPECT_EQ(TextOf(gm().panels.text1500), "0");
    EXPECT_EQ(store.LoadInt("WatchCount1500"), 0);
    EXPECT_TRUE(Shown("Congratulation"));
    EXPECT_EQ(TextOf(gm().panels.Congratulationtext),
              "Congratulations!!! 2000 Cash And 2 Diamond Added");
    EXPECT_FALSE(Shown("shop"));
    EXPECT_EQ(video.shows(), 3);
}

TEST_F(ShopVideos, TwoCashVideosSurviveARestartAndTheNextPaysTheCashAlone) {
    gm().GetCoins2500();
    gm().GetCoins2500();
    EXPECT_FLOAT_EQ(score().TotalCoins, 100.0f);

    gm().Restart();
    // The extra frames let the reload finish and the new manager run, so its text can show the
    // saved count.
    Frames(SceneManager::kAsyncLoadFrames + 2);
    // One load came from SetUp and one from the restart.
    ASSERT_EQ(engine.scenes().loadCount(), 2);
    EXPECT_EQ(TextOf(gm().panels.text2500), "2");

    gm().GetCoins2500();
    // The cash was 100 before the restart, and 100 + 2500 = 2600. The reload has neither lost it
    // nor paid the start grant again.
    EXPECT_FLOAT_EQ(score().TotalCoins, 2600.0f);
    EXPECT_EQ(vault().Money, 100) << "this reward never goes through the vault";
    EXPECT_EQ(TextOf(gm().panels.Congratulationtext),
              "Congratulations!!!\nYou have been Awarded 2500 Coins");
    EXPECT_EQ(TextOf(gm().panels.text2500), "0");
    EXPECT_EQ(store.LoadInt("WatchCount2500"), 0);
}

TEST_F(ShopVideos, SingleVideosPayAtOnceAndAFullVaultStillRaisesTheCash) {
    // Both panels are opened first, since a single reward has to close either one.
    gm().panels.shop->SetActive(true);
    gm().panels.NotEnogh_Diamonds->SetActive(true);
    gm().GetDiamond();
    EXPECT_EQ(score().diamonds, 1);
    EXPECT_EQ(TextOf(gm().panels.Congratulationtext), "Congratulations!!! 1 Diamond Added");
    EXPECT_FALSE(Shown("shop"));
    EXPECT_FALSE(Shown("NotEnogh_Diamonds"));

    gm().GetCoins();
    EXPECT_FLOAT_EQ(score().TotalCoins, 2100.0f);
    EXPECT_EQ(vault().Money, 2100);
    EXPECT_EQ(TextOf(gm().panels.Congratulationtext),
              "Congratulations!!! 2000 Cash Added In Bank Vault");

    // The next deposit would bring the vault to 2100 + 2000 = 4100, above this limit. It is
    // refused as a whole, so the vault stays at 2100 and is not filled up to 3000, while the cash
    // still rises to 4100.
    vault().MoneyLimit = 3000;
    gm().GetCoins();
    EXPECT_FLOAT_EQ(score().TotalCoins, 4100.0f);
    EXPECT_EQ(vault().Money, 2100);
    EXPECT_TRUE(logged.Contains("Deposit failed: Exceeds money limit."));
}

TEST_F(ShopVideos, AVideoNotShownOrClosedEarlyPaysNothingAndCountsNothing) {
    using Mode = ScriptedVideoService::Mode;
    // All twelve rounds share one bank, so a payment in one of them would also show in the
    // balances of those that follow.
    for (const char* op : {"GetCoins", "GetDiamond", "GetCoins2000_2Diamond", "GetCoins2500"}) {
        // No video ready shows the popup; one closed early or failing to show reaches no
        // action at all through the gateway.
        for (Mode mode : {Mode::None, Mode::Close, Mode::DisplayFail}) {
            SCOPED_TRACE(std::string(op) + " mode " + std::to_string(static_cast<int>(mode)));
            video.SetMode(mode);
            // The round without a video leaves the popup open, so it is closed before each round
            // for the check below to mean something.
            gm().VideoNotAvailibleClose();
            ASSERT_TRUE(gm().CallOperation(op));
            EXPECT_EQ(Shown("VideoNotAvailible"), mode == Mode::None);
            EXPECT_FLOAT_EQ(score().TotalCoins, 100.0f);
            EXPECT_EQ(vault().Money, 100);
            EXPECT_EQ(score().diamonds, 0);
            EXPECT_EQ(gm().WatchCount1500(), 0);
            EXPECT_EQ(gm().WatchCount2500(), 0);
            // The key must not exist at all, so writing a count of 0 would fail here too.
            EXPECT_FALSE(store.Contains("WatchCount1500"));
            EXPECT_FALSE(Shown("Congratulation"));
        }
    }
}

}  // namespace
}  // namespace vk::testing
