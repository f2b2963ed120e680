/*
 * Checks what each level opens: the terminal covers lifted at the start, and the unlock rows
 * applied when the level-up prize is taken. PresetEarlierRows marks the lower rows as done,
 * ReachAndDecline raises the level by one and closes the panel, and ShownLevelPanels tells which
 * rows ran. A row runs when its level is reached and its save key is not yet set, so a missed row
 * is made up at a later prize. Some tests also start at a given onboarding step to see whether it
 * moves on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/store_purchase.h"
#include "levels_game.h"
#include "platform/core/kind_lookup.h"
#include "platform/media/look.h"

namespace vk::levels {
namespace {

// The covers of the desk terminals that checklock lifts, with the level that lifts each.
const struct {
    // Name of the field in PcManager, which is read by reflection.
    const char* field;
    // The cover is up below this level and gone from it on.
    int from;
} kCovers[] = {
    {"WithdrawPc_lock", 2}, {"LoanPc_lock", 5}, {"LoanRecPc_lock", 7}, {"billsPc_lock", 9}};

TEST(LevelCovers, AStartAtALevelLiftsTheTerminalCoversItOpened) {
    // Takes in the level before the first cover, each level that lifts one, one in between and one
    // beyond them all.
    for (int level : {1, 2, 4, 5, 7, 9, 12}) {
        LevelsGame g;
        g.Start(level);
        for (const auto& c : kCovers) {
            GameObject* cover = nullptr;
            // Fails if the field does not hold an object; the null check after it deals with one
            // that was left empty.
            ASSERT_TRUE(
                ValueTraits<GameObject*>::From(ReadPart(g.scene(), "PcManager", c.field), cover));
            ASSERT_NE(cover, nullptr) << c.field;
            EXPECT_EQ(cover->activeSelf(), level < c.from) << c.field << " at level " << level;
        }
    }
}

// Sets the keys of every row below `level`, so only that level's own row can run.
void PresetEarlierRows(LevelsGame& g, int level) {
    // Has no entry for level 12, because that level uses the same key as 11. Level 4, for example,
    // presets the keys of levels 2 and 3.
    const struct {
        int level;
        const char* key;
    } rows[] = {{2, "UnlockWithdrawDesk"}, {3, "UnlocAtm"},        {4, "Hire_Deposit"},
                {5, "UnlockLoanDesk"},     {6, "Hire_Withdraw"},   {7, "UnlockLoanRecDesk"},
                {8, "Hire_Loan"},          {9, "UnlockBillsDesk"}, {10, "Hire_LoanRec"},
                {11, "Hire_Bills"}};
    for (const auto& r : rows)
        if (r.level < level) g.Preset(r.key, 1);
}

// Reaches `level` through points and takes the prize by declining the video.
void ReachAndDecline(LevelsGame& g, int level) {
    // The game must stand at the level just below. The points are set to exactly its requirement,
    // so adding 0 is enough to complete it.
    g.bar().currentPoints = static_cast<float>(g.Required(level - 1));
    g.bar().AddPoints(0);
    ASSERT_EQ(g.bar().currentLevel, level);
    ASSERT_TRUE(g.game.Object("LevelUp_Panle")->activeSelf());
    ASSERT_TRUE(g.game.Press("LevelUp_Panle/Window/CloseBtn"));
    g.game.Frames(1);
    ASSERT_FALSE(g.game.Object("LevelUp_Panle")->activeSelf());
}

// Goes through the panels by number, so the result is in rising order and can be compared with a
// fixed list.
std::vector<std::string> ShownLevelPanels(LevelsGame& g) {
    std::vector<std::string> shown;
    for (int i = 1; i <= 10; ++i) {
        const std::string name = "Level" + std::to_string(i) + "_Panel";
        if (g.game.Object(name)->activeSelf()) shown.push_back(name);
    }
    return shown;
}

struct RowCase {
    int level;
    const char* key;
    const char* panel;
};

// Each panel's number is one less than its level, except at 12, which repeats the key and panel of
// 11.
const RowCase kUnlockRows[] = {
    {2, "UnlockWithdrawDesk", "Level1_Panel"}, {3, "UnlocAtm", "Level2_Panel"},
    {4, "Hire_Deposit", "Level3_Panel"},       {5, "UnlockLoanDesk", "Level4_Panel"},
    {6, "Hire_Withdraw", "Level5_Panel"},      {7, "UnlockLoanRecDesk", "Level6_Panel"},
    {8, "Hire_Loan", "Level7_Panel"},          {9, "UnlockBillsDesk", "Level8_Panel"},
    {10, "Hire_LoanRec", "Level9_Panel"},      {11, "Hire_Bills", "Level10_Panel"},
    {12, "Hire_Bills", "Level10_Panel"},
};

class LevelRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(LevelRows, ThePrizeAppliesTheLevelsRowOnce) {
    const RowCase& c = GetParam();
    LevelsGame g;
    // For level 12 only the rows below 11 are marked. Passing 12 would also set Hire_Bills, and
    // the row under test could no longer run.
    PresetEarlierRows(g, c.level == 12 ? 11 : c.level);
    g.Start(c.level - 1);
    ReachAndDecline(g, c.level);

    EXPECT_EQ(g.SavedInt(c.key, 0), 1);
    EXPECT_EQ(ShownLevelPanels(g), std::vector<std::string>{c.panel});

    // Its key now set, the row does not run again.
    g.game.Object(c.panel)->SetActive(false);
    // Calls the prize step directly, without another level-up. The panel was hidden first, so it
    // would show only if the row ran again.
    g.bar().WaitforLevelUp_Panle();
    EXPECT_TRUE(ShownLevelPanels(g).empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRows, ::testing::ValuesIn(kUnlockRows),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

TEST(LevelRows, LevelTwelveOffersTheBillDeskCashierOnlyWhenElevenDidNot) {
    // 0 leaves the offer open for level 12, 1 stands for level 11 having made it. The key ends at
    // 1 either way, so only the panel tells the two apart.
    for (int offered : {0, 1}) {
        LevelsGame g;
        PresetEarlierRows(g, 11);
        g.Preset("Hire_Bills", offered);
        g.Start(11);
        ReachAndDecline(g, 12);
        EXPECT_EQ(g.game.Object("Level10_Panel")->activeSelf(), offered == 0) << offered;
        EXPECT_EQ(g.SavedInt("Hire_Bills", 0), 1);
    }
}

TEST(LevelRows, LevelTwoOpensTheWithdrawalDeskAndMovesTheOnboardingOn) {
    LevelsGame g;
    // The third argument is the onboarding step; 9 is the one that waits for level 2.
    g.Start(1, 0.0f, 9);
    ReachAndDecline(g, 2);
    EXPECT_EQ(g.SavedInt("UnlockWithdrawDesk", 0), 1);
    EXPECT_TRUE(g.bar().movetoWithdrawDesk);
    EXPECT_EQ(g.scene().Instance<storePurchase>()->OnBoardingNumber, 10);
    // The next time the player leaves a desk the camera turns there, once.
    g.scene().Instance<GameManager>()->LeaveCounter();
    EXPECT_FALSE(g.bar().movetoWithdrawDesk);
}

TEST(LevelRows, TheOnboardingMovesOnOnlyAtTheStepThatWaitsForTheLevel) {
    // Each level is tried at its own waiting step and at the step before. Level 3 moves 13 on to
    // 14 but leaves 12 alone, so reaching a level early skips nothing.
    const struct {
        int level;
        int step;
        int after;
    } cases[] = {{2, 9, 10}, {2, 8, 8}, {3, 13, 14}, {3, 12, 12}, {4, 16, 17}, {4, 15, 15}};
    for (const auto& c : cases) {
        LevelsGame g;
        PresetEarlierRows(g, c.level);
        g.Start(c.level - 1, 0.0f, c.step);
        ReachAndDecline(g, c.level);
        EXPECT_EQ(g.scene().Instance<storePurchase>()->OnBoardingNumber, c.after)
            << "level " << c.level << " at step " << c.step;
    }
}

TEST(LevelRows, LevelFourPointsThePlayerAtTheReception) {
    LevelsGame g;
    PresetEarlierRows(g, 4);
    g.Start(3);
    GameObject* table = g.scene().Instance<GameManager>()->ReceptionTable;
    ASSERT_NE(table, nullptr);
    Indicator* indicator = table->GetComponent<Indicator>();
    ASSERT_NE(indicator, nullptr);
    // Turned off by hand, so that only the level 4 row can account for it being on afterwards.
    indicator->SetEnabled(false);
    ReachAndDecline(g, 4);
    EXPECT_TRUE(indicator->enabled());
    EXPECT_TRUE(g.Active("ReceptionPc_Arrow"));
}

TEST(LevelRows, LevelThreeAtStepFourteenSetsTheAtmPickEvenWhenTheAtmWasOpen) {
    LevelsGame g;
    PresetEarlierRows(g, 4);  // "UnlocAtm" already 1
    g.Start(2, 0.0f, 14);
    // Starts from false, so a true value at the end must have been set by the prize.
    WritePart(g.scene(), "PlayerObjectHolderManager", "PickCashForAtm", Value(false));
    ReachAndDecline(g, 3);
    const Value pick = ReadPart(g.scene(), "PlayerObjectHolderManager", "PickCashForAtm");
    ASSERT_NE(pick.Get<bool>(), nullptr);
    EXPECT_TRUE(*pick.Get<bool>());
    // With its key already set the row shows no panel, so the pick is set apart from the row
    // itself.
    EXPECT_TRUE(ShownLevelPanels(g).empty());
}

TEST(LevelRows, ARowWhosePrizeWasNeverTakenRunsAtTheNextPrize) {
    // Level 2 was reached, but the game closed before its prize: the withdrawal desk never
    // opened. The prize of level 3 opens it along with the ATM.
    LevelsGame g;
    // No keys are preset, which leaves the rows of both level 2 and level 3 waiting.
    g.Start(2);
    ReachAndDecline(g, 3);
    EXPECT_EQ(g.SavedInt("UnlockWithdrawDesk", 0), 1);
    EXPECT_EQ(g.SavedInt("UnlocAtm", 0), 1);
    EXPECT_EQ(ShownLevelPanels(g), (std::vector<std::string>{"Level1_Panel", "Level2_Panel"}));
}

TEST(LevelRows, LevelsWithoutARowUnlockNothing) {
    LevelsGame g;
    PresetEarlierRows(g, 12);
    g.Preset("Hire_Bills", 1);
    g.Start(12);
    // Level 13 lies past the last row, and with all keys set there is nothing left to make up.
    ReachAndDecline(g, 13);
    EXPECT_TRUE(ShownLevelPanels(g).empty());
}

}  // namespace
}  // namespace vk::levels
