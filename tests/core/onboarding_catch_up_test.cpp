// A guided step that waits for something that already happened (a level reached while an
// earlier step was pending, the withdrawal desk bought early) moves on instead of waiting for
// ever, with the next step's guidance.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash/player_object_holder_manager.h"
#include "core/game_manager.h"
#include "core/store_purchase.h"
#include "core/task_arrows.h"
#include "platform/core/first_part.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace vk::testing {
namespace {

struct OnboardingCatchUp : ::testing::Test {
    TestGame game{TestGame::StartLater()};

    // The real bank resumed one step before `step`, with `flags` already set.
    void StartBefore(int step, const std::vector<const char*>& flags, int level) {
        game.store().ClearAll();
        game.store().StoreInt("num", step - 1);
        game.store().StoreInt("StartAmount", 1);
        game.store().StoreInt("FirstTime", 1);
        game.store().StoreInt("CurrentLevel", level);
        for (const char* f : flags) game.store().StoreInt(f, 1);
        game.Start();
        game.Frames(30);  // past the front doors' opening
    }
    Scene& scene() { return game.scene(); }
    storePurchase& tracker() { return *scene().Instance<storePurchase>(); }
    std::string Task() {
        auto* gm = scene().Instance<GameManager>();
        return gm && gm->notices.CurrentTaskText ? gm->notices.CurrentTaskText->text : "<none>";
    }
};

TEST_F(OnboardingCatchUp, AStepWaitingForWhatAlreadyHappenedMovesOnWithTheNextGuidance) {
    struct Case {
        int step;  // the step the advance reaches
        std::vector<const char*> flags;
        int level;
        int settles;  // where the onboarding stands a moment later
        const char* task;
    };
    const std::vector<Case> cases = {
        // Level 2 came while the first cash was still on its way to the vault.
        {9, {"UnlockWithdrawDesk"}, 2, 10, "Unlock WithDraw Desk"},
        // ... and the withdrawal desk was bought before its step too: on to the bundles.
        {9, {"UnlockWithdrawDesk", "Unlock_W"}, 2, 11, "Pick 6 Bundles From Vault"},
        // Level 3 came while the withdrawal desk's bundles were being carried.
        {13, {"UnlocAtm"}, 3, 14, "Pick Cash Bundles From Vault"},
        // Level 4 came while the ATM was being filled.
        {16, {"Hire_Deposit"}, 4, 17, "Hire Cashier For Deposit"},
        // Nothing happened yet: the steps wait as they should.
        {9, {}, 1, 9, nullptr},
        {13, {}, 2, 13, nullptr},
        {16, {}, 3, 16, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " with " + std::to_string(c.flags.size()) +
                     " flags");
        StartBefore(c.step, c.flags, c.level);
        ASSERT_EQ(tracker().OnBoardingNumber, c.step - 1);
        tracker().NextOnboarding();
        game.Frames(30);
        EXPECT_EQ(tracker().OnBoardingNumber, c.settles);
        EXPECT_EQ(game.store().LoadInt("num"), c.settles);
        if (c.task) {
            EXPECT_EQ(Task(), c.task);
        }
    }
}

TEST_F(OnboardingCatchUp, TheAtmStepAfterACatchUpCountsBundlesForTheMachine) {
    StartBefore(13, {"UnlocAtm"}, 3);
    tracker().NextOnboarding();
    game.Frames(30);
    ASSERT_EQ(tracker().OnBoardingNumber, 14);
    auto* hands = FirstPart<PlayerObjectHolderManager>(scene());
    ASSERT_NE(hands, nullptr);
    EXPECT_TRUE(hands->PickCashForAtm);
    EXPECT_EQ(hands->a, 0);
}

}  // namespace
}  // namespace vk::testing
