/*
 * Checks how the onboarding step is saved, restored and advanced, and when an advance pays a
 * bonus. The tests put a step and money in the store, load the bank so the tracker picks them up,
 * then call NextOnboarding and compare the tracker, the store, the vault and the score. Saved
 * values must be in place before loading.
 */
#include <gtest/gtest.h>

#include "game_manager_fixture.h"

namespace vk::testing {
namespace {

struct Onboarding : SmallBank {
    // Vault and total cash are saved as the same sum, so one expected figure serves for both after
    // the bonus.
    void Start(int step, int vaultMoney) {
        store.StoreInt("StartAmount", 1);
        store.StoreInt("num", step);
        store.StoreInt("VaultMoney", vaultMoney);
        store.StoreFloat("TotalMoney", static_cast<float>(vaultMoney));
        Load();
        Wait(3.0f);
    }
};

TEST_F(Onboarding, EachAdvancePaysFiftyWhileTheVaultHasRoomExceptTheOneFromStepOne) {
    struct Case {
        int step;
        int vaultMoney;
        int bonus;
    };
    vaultLimit = 1000;
    // With a limit of 1000, 950 + 50 just fits and is paid, while 960 + 50 = 1010 does not and
    // pays nothing, not even a part. Step 1 pays nothing although 900 would still fit.
    for (const Case& c : {Case{0, 100, 50}, Case{1, 100, 0}, Case{2, 100, 50}, Case{5, 950, 50},
                          Case{10, 960, 0}, Case{3, 1000, 0}, Case{20, 0, 50}}) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " vault " + std::to_string(c.vaultMoney));
        // Drops what the previous case saved, its advanced step included, before the next values
        // are written.
        store.ClearAll();
        Start(c.step, c.vaultMoney);
        tracker().NextOnboarding();
        EXPECT_EQ(tracker().OnBoardingNumber, c.step + 1);
        EXPECT_EQ(store.LoadInt("num"), c.step + 1);
        EXPECT_EQ(vault().Money, c.vaultMoney + c.bonus);
        EXPECT_FLOAT_EQ(score().TotalCoins, static_cast<float>(c.vaultMoney + c.bonus));
    }
}

TEST_F(Onboarding, TheStepIsRestoredWhenCreatedWithItsStationAndShopCover) {
    struct Case {
        int saved;
        int shopPurchase;
        int step;
        bool gold;
        bool cover;
    };
    // A saved -3 is read as step 0. The cover follows the shop purchase flag, and the gold
    // checkpoint shows at step 19 but not at 18.
    for (const Case& c : {Case{0, 0, 0, false, false}, Case{18, 1, 18, false, true},
                          Case{19, 0, 19, true, false}, Case{-3, 0, 0, false, false}}) {
        SCOPED_TRACE(c.saved);
        store.ClearAll();
        store.StoreInt("num", c.saved);
        store.StoreInt("ShopPurhase", c.shopPurchase);
        ASSERT_TRUE(engine.scenes().LoadScene("MainScene"));
        // Read before any start of play has run.
        EXPECT_EQ(tracker().OnBoardingNumber, c.step);
        EXPECT_EQ(Shown("GoldCheckpoint"), c.gold);
        EXPECT_EQ(Shown("Shop_btn_cover"), c.cover);
    }
}

TEST_F(Onboarding, ReachingStepElevenShowsTheShopIntroduction) {
    Start(10, 100);
    EXPECT_FALSE(Shown("SHop_onboarding"));
    tracker().NextOnboarding();
    EXPECT_TRUE(Shown("SHop_onboarding"));
}

TEST_F(Onboarding, TheFirstTrackerCreatedStaysTheInstance) {
    // The extra tracker is registered before Load, so it is part of the scene from the start and
    // really competes for the instance.
    extra = [](Scene& s) { s.CreateObject("SecondTracker").AddComponent<storePurchase>(); };
    Load();
    EXPECT_EQ(&tracker().gameObject(), &Obj("Tracker"));
    EXPECT_EQ(scene().Instance<GameManager>(), Obj("GameManager").GetComponent<GameManager>());
}

}  // namespace
}  // namespace vk::testing
