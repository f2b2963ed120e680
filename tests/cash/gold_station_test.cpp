// The gold bar station: prices and videos per bar, the income each game minute, the limits and
// what a damaged save reads as.

#include "cash_bank.h"

namespace vk::testing {
namespace {

using GoldStation = CashBank;

// The number of bars is read from the saved gold value, 10000 a bar, and sets what the next one
// costs. The price climbs from 5000 to 7500 and stays at 10000 from two bars on; the second video
// is asked for from three bars on. The 20 in the count is a fixed text here: 24 bars read "24 /
// 20".
TEST_F(GoldStation, EachBarOwnedSetsThePriceAndVideosOfTheNext) {
    struct Case {
        int bars;
        const char* price;
        const char* videos;
    };
    for (const Case c : {Case{0, "5000$", "1"}, Case{1, "7500$", "1"}, Case{2, "10000$", "1"},
                         Case{3, "10000$", "2"}, Case{24, "10000$", "2"}}) {
        SCOPED_TRACE(c.bars);
        // Each case starts from an empty store, or the bars and cash of the case before would
        // carry over.
        game.store().ClearAll();
        game.store().StoreInt("money", c.bars * CashToGoldConversion::kBarValue);
        Begin();
        station().EnterStation();
        EXPECT_TRUE(station().Popup->activeInHierarchy());
        EXPECT_EQ(station().PriceText->text, c.price);
        EXPECT_EQ(station().TotalVideo->text, c.videos);
        EXPECT_EQ(station().Popuptext->text, "Get a Goldplate To Earn $500 Every 1 Minute");
        EXPECT_EQ(station().GoldBartext->text, std::to_string(c.bars) + " / 20");
    }
}

// The starting cash is the exact sum of the first three prices, 22500, so the last purchase must
// succeed with nothing to spare and a fourth must fail. Each price leaves the cash and the vault
// together.
TEST_F(GoldStation, CashBuysBarsUpTheLadderAndStopsAtTheLimit) {
    Begin(5000 + 7500 + 10000);
    for (const int price : {5000, 7500, 10000}) {
        SCOPED_TRACE(price);
        const float before = Cash();
        const int vaultBefore = vault().Money;
        station().EnterStation();
        station().AddCash();
        EXPECT_FLOAT_EQ(Cash(), before - static_cast<float>(price));
        EXPECT_EQ(vault().Money, vaultBefore - price);
        station().LeaveStation();
    }
    EXPECT_EQ(station().GoldBars, 3);
    // The save holds the worth of the bars, not what was paid: three bars at 10000 make 30000
    // although they cost 22500.
    EXPECT_EQ(game.store().LoadInt("money"), 30000);
    // Exactly the price was enough for the last one; now nothing is left.
    station().EnterStation();
    station().AddCash();
    EXPECT_EQ(station().Popuptext->text, "Low Cash In Vault");
    EXPECT_FALSE(station().b_Cash->interactable);
    EXPECT_EQ(station().GoldBars, 3);
}

// From 24 bars one purchase succeeds and the next is refused. The cash proves it was charged once:
// 50000 - 10000 = 40000. At the limit both ways of getting a bar are switched off.
TEST_F(GoldStation, TheTwentyFifthBarIsTheLast) {
    game.store().StoreInt("money", 24 * CashToGoldConversion::kBarValue);
    Begin(50000);
    station().EnterStation();
    station().AddCash();
    EXPECT_EQ(station().GoldBars, 25);
    station().EnterStation();
    station().AddCash();
    EXPECT_EQ(station().GoldBars, 25);
    EXPECT_EQ(station().Popuptext->text,
              "The Gold limit is at its maximum and cannot be converted.");
    EXPECT_FALSE(station().b_Cash->interactable);
    EXPECT_FALSE(station().b_Free->interactable);
    EXPECT_FLOAT_EQ(Cash(), 40000.0f);
}

// Income is 500 a bar for each minute, counted for twenty bars at most: 21 bars would make 10500
// but pay 10000.
TEST_F(GoldStation, BarsLayTheirIncomeOnTheTableEachGameMinute) {
    struct Case {
        int bars;
        int perMinute;
    };
    // Above the twenty shown as the maximum, the bars past it earn nothing more.
    for (const Case c : {Case{1, 500}, Case{2, 1000}, Case{21, 10000}}) {
        SCOPED_TRACE(c.bars);
        game.store().ClearAll();
        game.store().StoreInt("money", c.bars * CashToGoldConversion::kBarValue);
        // Two payments of 10000 have to fit on the table, since a payment that does not fit is
        // lost.
        game.store().StoreInt("CashTableMoneyLimit", 20000);
        Begin();
        const int start = table().Money;
        // Nothing may arrive after 59 seconds and the whole payment must be there at 60. The timer
        // then already reads 00:59, because the next minute starts with the payment.
        game.Wait(59.0);
        EXPECT_EQ(table().Money, start);
        game.Wait(1.0);
        EXPECT_EQ(table().Money, start + c.perMinute);
        EXPECT_EQ(station().timerText->text, "00:59");
        game.Wait(60.0);
        EXPECT_EQ(table().Money, start + 2 * c.perMinute);
        EXPECT_EQ(station().CashGernated, c.perMinute);
        // One loose cash object and one meter entry per 500.
        EXPECT_EQ(static_cast<int>(loose().spawnedCash.size()), 2 * c.perMinute / 500);
    }
}

// Two bars earn 1000, which no longer fits on top of 4500. The payment is dropped whole: the table
// is not topped up with a part of it, and the loss is logged.
TEST_F(GoldStation, AFullTableLosesThatMinutesIncome) {
    game.store().StoreInt("money", 2 * CashToGoldConversion::kBarValue);
    game.store().StoreInt("CashTableMoney", 4500);
    Begin();
    game.Wait(60.5);
    EXPECT_EQ(table().Money, 4500);
    EXPECT_TRUE(game.Logged("Gold income of 1000 lost: the generated-cash table is full."));
}

// A stored 0 marks a game never started before. Begin turns it into 1 at once, so the short wait
// of five seconds instead of a minute is given only for that start.
TEST_F(GoldStation, TheFirstStartEverPaysAfterFiveSeconds) {
    game.store().StoreInt("money", CashToGoldConversion::kBarValue);
    game.store().StoreInt("IsFirstRun", 0);
    Begin();
    EXPECT_EQ(game.store().LoadInt("IsFirstRun"), 1);
    game.Wait(5.0);
    EXPECT_EQ(table().Money, 500);
}

// With three bars owned the next one takes two videos. The first only raises the progress to 1 and
// saves it under "video"; the second, watched after the restart, completes the bar and puts the
// progress back to 0 for the next.
TEST_F(GoldStation, TwoVideosMakeABarAlsoAcrossARestart) {
    game.store().StoreInt("money", 3 * CashToGoldConversion::kBarValue);
    Begin();
    station().EnterStation();
    game.video().SetMode(ScriptedVideoService::Mode::Watch);
    station().AddCash_WatchVideo_Two();
    // The reward is looked for a few frames after the call, not straight after it.
    game.Frames(5);
    EXPECT_EQ(station().num, 1);
    EXPECT_EQ(station().videoCount->text, "1");
    EXPECT_EQ(game.store().LoadInt("video"), 1);
    EXPECT_EQ(station().GoldBars, 3);
    game.Restart();
    game.Wait(0.5);
    EXPECT_EQ(station().num, 1);
    station().EnterStation();
    station().AddCash_WatchVideo_Two();
    game.Frames(5);
    EXPECT_EQ(station().GoldBars, 4);
    EXPECT_EQ(station().num, 0);
    EXPECT_EQ(game.store().LoadInt("video"), 0);
}

// The second argument starts the game at onboarding step 17. There the station opens its lock
// panel in place of the purchase popup, and leaving has to close that panel too.
TEST_F(GoldStation, BeforeItsOnboardingStepTheStationShowsItsLock) {
    Begin(20000, 17);
    station().EnterStation();
    EXPECT_TRUE(station().Popuplock->activeInHierarchy());
    EXPECT_FALSE(station().Popup->activeInHierarchy());
    station().LeaveStation();
    EXPECT_FALSE(station().Popuplock->activeInHierarchy());
}

// Negative gold would make minus three bars, and 7 is no possible progress when two videos make a
// bar. Both are read as 0 with a warning each, while the stored values stay as they were.
TEST_F(GoldStation, DamagedGoldAndVideoProgressReadAsDefaultsWithOneWarningEach) {
    game.store().StoreInt("money", -30000);
    game.store().StoreInt("video", 7);
    Begin();
    EXPECT_EQ(station().CashAmount, 0);
    EXPECT_EQ(station().GoldBars, 0);
    EXPECT_EQ(station().num, 0);
    EXPECT_EQ(Warnings("saved gold"), 1);
    EXPECT_EQ(Warnings("\"video\""), 1);
    // Nothing is overwritten until the game has a sound value to write.
    EXPECT_EQ(game.store().LoadInt("money"), -30000);
    EXPECT_EQ(game.store().LoadInt("video"), 7);
}

}  // namespace
}  // namespace vk::testing
