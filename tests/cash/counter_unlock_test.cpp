// Buying a locked desk with cash, diamonds or a video, and the onboarding step it completes.

#include "counter_bank_fixture.h"

namespace vk::testing {
namespace {

using CounterUnlock = CounterBank;

// Selects which of the counter's three buying methods a row calls.
enum class Way { Cash, Diamonds, Video };

// One purchase attempt: what the player has, whether a video can be watched, and the state
// expected afterwards. Only cash purchases count towards usedCash.
struct UnlockCase {
    const char* what;
    Way way;
    int cash;
    int diamonds;
    ScriptedVideoService::Mode video;
    bool unlocks;
    int cashAfter;
    int diamondsAfter;
    int usedCash;
    bool noDiamondsPopup;
    bool videoNotAvailable;
};

// The desk costs 1000 in cash or 3 diamonds. 1500 leaves 500 and exactly 1000 leaves 0, while 999
// is refused; 5 diamonds leave 2, while 2 are one short and stay untouched.
const UnlockCase kUnlockCases[] = {
    {"cash", Way::Cash, 1500, 0, ScriptedVideoService::Mode::Watch, true, 500, 0, 1000, false,
     false},
    {"cash exactly the price", Way::Cash, 1000, 0, ScriptedVideoService::Mode::Watch, true, 0, 0,
     1000, false, false},
    {"cash short", Way::Cash, 999, 0, ScriptedVideoService::Mode::Watch, false, 999, 0, 0, false,
     false},
    {"diamonds", Way::Diamonds, 0, 5, ScriptedVideoService::Mode::Watch, true, 0, 2, 0, false,
     false},
    {"diamonds short", Way::Diamonds, 0, 2, ScriptedVideoService::Mode::Watch, false, 0, 2, 0, true,
     false},
    {"video watched", Way::Video, 0, 0, ScriptedVideoService::Mode::Watch, true, 0, 0, 0, false,
     false},
    {"no video", Way::Video, 0, 0, ScriptedVideoService::Mode::None, false, 0, 0, 0, false, true},
};

TEST_F(CounterUnlock, EachWayOfBuyingUnlocksOnlyWhenPaid) {
    for (const UnlockCase& c : kUnlockCases) {
        SCOPED_TRACE(c.what);
        store.ClearAll();
        // ClearAll drops this key along with the rest, so it is put back before every Load.
        store.StoreInt("StartAmount", 1);
        GiveCash(c.cash);
        store.StoreInt("Diamonds", c.diamonds);
        video.SetMode(c.video);
        Load();
        Counter& w = *withdraw.counter;
        // The cleared store holds no lock key, so every row starts from a locked desk, even right
        // after a row that bought it.
        ASSERT_TRUE(w.Islocked());

        switch (c.way) {
            case Way::Cash:
                w.UnlockCounter();
                break;
            case Way::Diamonds:
                w.OnDiamonds_UnlockCounter();
                break;
            case Way::Video:
                w.WatchVideo_UnlockCounter();
                break;
        }
        engine.StepFixed();

        EXPECT_EQ(w.Islocked(), !c.unlocks);
        EXPECT_EQ(w.locked, !c.unlocks);
        // A failed purchase must not write the lock key at all; Saved answers -12345 for a key
        // that is missing.
        EXPECT_EQ(Saved(LockKey(kWithdraw)), c.unlocks ? 1 : -12345);
        EXPECT_EQ(withdraw.lockImage->activeSelf(), !c.unlocks);
        EXPECT_EQ(withdraw.textPanel->activeSelf(), c.unlocks);
        // Only a successful purchase is required to close the popup.
        if (c.unlocks) {
            EXPECT_FALSE(withdraw.unlockPopup->activeSelf());
        }
        EXPECT_FLOAT_EQ(Cash(), static_cast<float>(c.cashAfter));
        EXPECT_EQ(VaultMoney(), c.cashAfter) << "spending cash takes it out of the vault too";
        EXPECT_EQ(score->diamonds, c.diamondsAfter);
        EXPECT_EQ(store.LoadInt("UsedCash", 0), c.usedCash);
        // Each popup belongs to one kind of failure: this one to missing diamonds, the next to a
        // missing video. Being short of cash raises neither.
        EXPECT_EQ(withdraw.counter->NotEnoughDimaondsPopup->activeSelf(), c.noDiamondsPopup);
        EXPECT_EQ(gm->panels.VideoNotAvailible->activeSelf(), c.videoNotAvailable);
    }
}

// 5000 in cash and 5 diamonds would cover any of the three purchases, so only the open lock can be
// what stops them. Each method has to test it before it takes payment.
TEST_F(CounterUnlock, AnOpenDeskCostsNothingMore) {
    GiveCash(5000);
    store.StoreInt("Diamonds", 5);
    store.StoreInt(LockKey(kWithdraw), 1);
    Load();
    withdraw.counter->UnlockCounter();
    withdraw.counter->OnDiamonds_UnlockCounter();
    withdraw.counter->WatchVideo_UnlockCounter();
    EXPECT_FLOAT_EQ(Cash(), 5000.0f);
    EXPECT_EQ(score->diamonds, 5) << "diamonds are not spent on a desk that is already open";
    EXPECT_EQ(store.LoadInt("UsedCash", 0), 0);
}

TEST_F(CounterUnlock, BuyingTheWithdrawalDeskAtStep10SendsThePlayerToTheVault) {
    GiveCash(2000);
    // Step 10 is the one that waits for this purchase. The loan desk is stored as already bought.
    store.StoreInt("num", 10);
    store.StoreInt(LockKey(kLoan), 1);
    Load();
    // The indicator marks the withdrawal desk before the purchase; checking it here gives the
    // later check that it is off its meaning.
    ASSERT_TRUE(gm->WithdrawDesk->GetComponent<Indicator>()->enabled());

    withdraw.counter->UnlockCounter();

    // The purchase moves the onboarding on within the same call and saves the new step, with no
    // wait in between.
    EXPECT_EQ(tracker->OnBoardingNumber, 11);
    EXPECT_EQ(Saved("num"), 11);
    EXPECT_EQ(gm->notices.CurrentTaskText->text, "Pick 6 Bundles From Vault");
    EXPECT_TRUE(vaultThing->activeSelf());
    EXPECT_FALSE(gm->WithdrawDesk->GetComponent<Indicator>()->enabled());
    // 1000 paid, then the step's bonus of 50 into the vault and the cash.
    EXPECT_FLOAT_EQ(Cash(), 1050.0f);
    // 2000 - 1000 + 50, the same in the vault as in the cash.
    EXPECT_EQ(VaultMoney(), 1050);

    // Another desk bought later leaves the onboarding alone.
    loanRec.counter->WatchVideo_UnlockCounter();
    // The step advances for the withdrawal desk at step 10, not for every purchase, so it stays at
    // 11.
    EXPECT_EQ(tracker->OnBoardingNumber, 11);
}

}  // namespace
}  // namespace vk::testing
