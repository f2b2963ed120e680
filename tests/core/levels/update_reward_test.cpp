/*
 * Checks the gift of two diamonds per level that the first start after an update pays out. The
 * gift is worked out during the start, so the tests write the diamonds and the UpdateReward mark
 * to the store beforehand. Once paid, the mark is saved as 1 and later starts skip the gift.
 */
#include <gtest/gtest.h>

#include "core/score_manager.h"
#include "levels_game.h"
#include "platform/ui/text.h"
#include "rewards/update_reward.h"

namespace vk::levels {
namespace {

TEST(UpdateGift, TheFirstStartAfterTheUpdateGivesTwoDiamondsPerLevelOnce) {
    for (int level : {1, 3, 9}) {
        LevelsGame g;
        g.Preset("Diamonds", 4);
        g.Start(level);
        // At level 9 the 4 saved diamonds become 4 + 2 x 9 = 22, both in the running game and in
        // the save.
        EXPECT_EQ(g.scene().Instance<ScoreManager>()->diamonds, 4 + 2 * level) << level;
        EXPECT_EQ(g.SavedInt("Diamonds"), 4 + 2 * level) << level;
        EXPECT_EQ(g.SavedInt("UpdateReward"), 1);
        EXPECT_EQ(g.LoggedCount("Game updated."), 1);

        g.game.Restart();
        g.game.Frames(2);
        EXPECT_EQ(g.scene().Instance<ScoreManager>()->diamonds, 4 + 2 * level) << level;
        EXPECT_EQ(g.LoggedCount("Game updated."), 1);
    }
}

TEST(UpdateGift, AGiftAlreadyGivenIsNotGivenAgain) {
    LevelsGame g;
    g.Preset("Diamonds", 4);
    g.Preset("UpdateReward", 1);
    g.Start(6);
    EXPECT_EQ(g.scene().Instance<ScoreManager>()->diamonds, 4);
    EXPECT_FALSE(g.game.Logged("Game updated."));
}

TEST(UpdateGift, ASaveBeyondTheLevelTableGetsTheFinalLevelsGiftNotMore) {
    LevelsGame g;
    g.Preset("Diamonds", 0);
    g.Start(100000);
    // The saved level is cut down to this one before it is doubled, so 100000 does not yield
    // 200000 diamonds.
    const int finalLevel = g.bar().LastLevel() + 1;
    EXPECT_EQ(g.scene().Instance<ScoreManager>()->diamonds, 2 * finalLevel);
}

TEST(UpdateGift, TheDetailNamesTheVersion) {
    LevelsGame g;
    g.Start(1);
    auto* gift = g.scene().FindObjectOfType<UpdateReward>(true);
    ASSERT_NE(gift, nullptr);
    gift->OnGameUpdated("1.4.2");
    EXPECT_EQ(g.game.Text("UpdateRewardPopup/Window/Detail"),
              "Welcome to version 1.4.2! Here's what's new...");
}

}  // namespace
}  // namespace vk::levels
