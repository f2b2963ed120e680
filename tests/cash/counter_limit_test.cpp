// Raising a drawer's limit by cash or by video: the popup, the prices and the maximum.

#include "counter_bank_fixture.h"

namespace vk::testing {
namespace {

using CounterLimit = CounterBank;

// Every raise adds 1000 to the limit and 1000 to the next price, whichever way it is bought. The
// prices met here are 2000, 3000, 4000 (skipped by the video) and 5000.
TEST_F(CounterLimit, CashRaisesCost2000Then3000AndAVideoRaiseMakesTheNextOneDearer) {
    // Exactly the three cash raises: 2000 + 3000 + 5000. The last one leaves nothing, which sets
    // up the refusal at the end.
    GiveCash(10000);
    Load();
    Counter& d = *deposit.counter;

    d.Show_limitIncrease_when_hired();
    EXPECT_TRUE(deposit.limitPopup->activeSelf());
    EXPECT_EQ(deposit.priceText->text, "2000$");
    EXPECT_EQ(deposit.limitText->text, "Currunt Cash limit 1000");
    // Both bars are fractions of the maximum of 20000: 0.05 for the current limit and 0.1 for the
    // one on offer.
    EXPECT_FLOAT_EQ(deposit.currentBar->fillAmount(), 1000.0f / 20000.0f);
    EXPECT_FLOAT_EQ(deposit.nextBar->fillAmount(), 2000.0f / 20000.0f);

    ASSERT_TRUE(deposit.cashRaise->Press());
    EXPECT_EQ(d.MoneyLimit, 2000);
    EXPECT_EQ(Saved(LimitKey(kDeposit)), 2000);
    EXPECT_EQ(Saved(PriceKey(kDeposit)), 3000);
    EXPECT_FLOAT_EQ(Cash(), 8000.0f);
    // The price leaves the cash and the vault alike, and "UsedCash" adds it to a running total:
    // 2000 here, 5000 after the second raise.
    EXPECT_EQ(VaultMoney(), 8000);
    EXPECT_EQ(Saved("UsedCash"), 2000);
    EXPECT_FALSE(deposit.limitPopup->activeSelf());
    EXPECT_EQ(deposit.text->text, "Money: 0/2000");
    EXPECT_EQ(Notice(), "Limit Increased");
    Wait(2.1f);
    EXPECT_FALSE(NoticeShown());

    d.Show_limitIncrease_when_hired();
    EXPECT_EQ(deposit.priceText->text, "3000$");
    ASSERT_TRUE(deposit.cashRaise->Press());
    EXPECT_EQ(d.MoneyLimit, 3000);
    EXPECT_FLOAT_EQ(Cash(), 5000.0f);
    EXPECT_EQ(Saved("UsedCash"), 5000);

    // A video raise is free, yet the price still rises.
    d.Show_limitIncrease_when_hired();
    ASSERT_TRUE(deposit.videoRaise->Press());
    EXPECT_EQ(d.MoneyLimit, 4000);
    // 4000 was due after the second raise, and the free one moves it to 5000.
    EXPECT_EQ(Saved(PriceKey(kDeposit)), 5000);
    EXPECT_FLOAT_EQ(Cash(), 5000.0f);
    EXPECT_EQ(Saved("UsedCash"), 5000);

    d.Show_limitIncrease_when_hired();
    EXPECT_EQ(deposit.priceText->text, "5000$");
    ASSERT_TRUE(deposit.cashRaise->Press());
    EXPECT_EQ(d.MoneyLimit, 5000);
    EXPECT_FLOAT_EQ(Cash(), 0.0f);

    // Now short of cash: the cash button gives up, the video one stays usable.
    d.Show_limitIncrease_when_hired();
    // The press itself still works: the button is disabled by the failed purchase, not when the
    // popup opens.
    ASSERT_TRUE(deposit.cashRaise->Press());
    EXPECT_EQ(deposit.limitText->text, "No Cash In Vault");
    EXPECT_FALSE(deposit.cashRaise->interactable);
    EXPECT_TRUE(deposit.videoRaise->interactable);
    EXPECT_EQ(d.MoneyLimit, 5000);

    Restart();
    EXPECT_EQ(deposit.counter->MoneyLimit, 5000) << "raises survive a restart";
}

// The test is on the limit after the raise: 19000 + 1000 is 20000 and allowed, 19001 + 1000 is
// 20001 and refused.
TEST_F(CounterLimit, ARaiseMayLandOnTheMaximumButNotPassIt) {
    struct Case {
        int limit;
        bool raises;
    };
    const Case cases[] = {{19000, true}, {19001, false}, {20000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        // Plenty for any price met here, so a refusal can only come from the maximum.
        GiveCash(100000);
        store.StoreInt(LimitKey(kDeposit), c.limit);
        Load();
        Counter& d = *deposit.counter;
        for (const bool byVideo : {false, true}) {
            // Puts the limit back for the second pass. Otherwise the video in the 19000 row would
            // start from the 20000 that the cash raise had just reached, and be refused.
            d.MoneyLimit = c.limit;
            d.Show_limitIncrease_when_hired();
            ASSERT_TRUE((byVideo ? deposit.videoRaise : deposit.cashRaise)->Press());
            EXPECT_EQ(d.MoneyLimit, c.raises ? c.limit + 1000 : c.limit);
            if (!c.raises) {
                EXPECT_EQ(deposit.limitText->text,
                          "The counter limit is at its maximum and cannot be increased.");
                EXPECT_FALSE(deposit.cashRaise->interactable);
                EXPECT_FALSE(deposit.videoRaise->interactable);
            }
        }
    }
}

TEST_F(CounterLimit, ARaiseWithoutThePopupStillPaysTheStoredPrice) {
    GiveCash(10000);
    store.StoreInt(PriceKey(kDeposit), 4000);
    Load();
    // Called without opening the popup, so the price has to come from the store: 10000 - 4000
    // leaves 6000, and the next price becomes 5000.
    deposit.counter->IncreaseLimit();
    EXPECT_EQ(deposit.counter->MoneyLimit, 2000);
    EXPECT_FLOAT_EQ(Cash(), 6000.0f);
    EXPECT_EQ(Saved(PriceKey(kDeposit)), 5000);
}

TEST_F(CounterLimit, AVideoNotWatchedChangesNothing) {
    GiveCash(0);
    // With no video to play the raise must fail, and the notice panel takes the place of the
    // popup.
    video.SetMode(ScriptedVideoService::Mode::None);
    Load();
    deposit.counter->Show_limitIncrease_when_hired();
    ASSERT_TRUE(deposit.videoRaise->Press());
    EXPECT_EQ(deposit.counter->MoneyLimit, 1000);
    // A completed raise would have moved this to 3000.
    EXPECT_EQ(deposit.counter->GetCurruntLimitPrice(), 2000);
    EXPECT_TRUE(gm->panels.VideoNotAvailible->activeSelf());
    EXPECT_FALSE(deposit.limitPopup->activeSelf());
}

}  // namespace
}  // namespace vk::testing
