/*
 * Follows the player's points from AddPoints to all they affect: the level, the saved values, the
 * bar and its text, the level-up panel, the log and the analytics event. Tests start a game at a
 * chosen level, often set currentPoints directly to stand just short of a threshold, then add
 * points and compare. One call completes at most one level and drops the surplus. The final level,
 * one past the table's last entry, completes nothing more. Damaged saves and restarts are covered
 * too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/store_purchase.h"
#include "levels_game.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vk::levels {
namespace {

// Gives -1 when the bar is missing, a value outside 0 to 1, so every fill check then fails instead
// of passing by chance.
float BarFill(LevelsGame& g) {
    GameObject* fill = g.game.Object("LevelBar/LevelFill");
    return fill ? fill->GetComponent<Image>()->fillAmount() : -1.0f;
}

TEST(LevelStart, AFreshSaveStartsAtLevelOneWithNoPointsAndWritesTheLevel) {
    TestGame game;
    game.Frames(2);
    auto* bar = game.scene().Instance<LevelBarHandling>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->currentLevel, 1);
    EXPECT_EQ(bar->currentPoints, 0.0f);
    const auto saved = game.Saved("CurrentLevel");
    ASSERT_TRUE(saved.has_value());
    // std::get throws if the value was saved as another type, so this also checks that the level
    // is stored as an int.
    EXPECT_EQ(std::get<int>(*saved), 1);
    EXPECT_EQ(game.Text("LevelBar/LevelText"), "1");
    EXPECT_FALSE(game.Object("LevelUp_Panle")->activeSelf());
}

TEST(LevelStart, TheTableGivesEveryLevelUpToTheLastUnlockAndGrowsLonger) {
    LevelsGame g;
    g.Start(1);
    // Level 12 holds the last unlock row; each level must ask at least as much as the one before.
    ASSERT_GE(g.bar().LastLevel(), 12);
    // Starts at 2 because each level is compared with the one before. Equal requirements are
    // allowed.
    for (int level = 2; level <= g.bar().LastLevel(); ++level)
        EXPECT_GE(g.Required(level), g.Required(level - 1)) << "level " << level;
    // A few minutes of serving (100 points each) for the first level, not a few seconds.
    EXPECT_GE(g.Required(1), 500);
    EXPECT_LE(g.Required(1), 1500);
}

// Points short of the level's threshold at the start, points added, and what must follow.
struct PointsCase {
    const char* name;
    // Distance to the threshold and not an absolute amount, so the same case works at any level
    // whatever its requirement.
    float shortOf;
    float added;
    bool completes;
    float shortOfAfter;  // when the level is not completed
};

// In the first case the player is 150 short and gains 100, so 50 are still missing and the level
// stays. The second lands exactly on the threshold, which already completes the level.
const PointsCase kPointsCases[] = {
    {"ShortOfTheThreshold", 150, 100, false, 50},
    {"ExactlyTheThreshold", 100, 100, true, 0},
    // 950 of 1000 and 100 more: the level completes and the 50 above it are dropped.
    {"PastTheThresholdDropsTheRest", 50, 100, true, 0},
    {"FarPastCompletesOnlyOneLevel", 500, 100000, true, 0},
};

class LevelPoints : public ::testing::TestWithParam<std::tuple<PointsCase, int>> {};

// For a level that needs 1000, PastTheThresholdDropsTheRest starts at 950 and adds 100: the level
// rises by one and the points become 0, not 50. The far larger gain of 100000 gives the same
// result, so the surplus is never passed on to a further level.
TEST_P(LevelPoints, AddPointsCompletesAtMostOneLevelAndKeepsNoOverflow) {
    const auto& [c, level] = GetParam();
    LevelsGame g;
    g.game.store().StoreInt("CurrentLevel", level);
    g.Start(level);
    const float required = static_cast<float>(g.Required(level));
    // Otherwise the starting points would be zero or negative, and the case would test something
    // else.
    ASSERT_GT(required, c.shortOf);
    // Written directly, so that the save, the event and the panel checked below can only come from
    // the one AddPoints call.
    g.bar().currentPoints = required - c.shortOf;

    g.bar().AddPoints(c.added);

    const int expectLevel = c.completes ? level + 1 : level;
    const float expectPoints = c.completes ? 0.0f : required - c.shortOfAfter;
    EXPECT_EQ(g.bar().currentLevel, expectLevel);
    EXPECT_EQ(g.bar().currentPoints, expectPoints);
    EXPECT_EQ(g.SavedInt("CurrentLevel"), expectLevel);
    EXPECT_EQ(g.SavedFloat("CurrentPoints"), expectPoints);
    EXPECT_EQ(g.game.Object("LevelUp_Panle")->activeSelf(), c.completes);
    EXPECT_EQ(g.game.Text("LevelBar/LevelText"), std::to_string(expectLevel));
    // The fill is measured against the requirement of the level now reached, and is empty right
    // after a completion.
    const float expectFill =
        c.completes ? 0.0f : expectPoints / static_cast<float>(g.Required(expectLevel));
    EXPECT_FLOAT_EQ(BarFill(g), expectFill);
    EXPECT_EQ(g.LevelEvents(), c.completes ? 1 : 0);
}

// Four cases at two levels make eight tests.
INSTANTIATE_TEST_SUITE_P(Levels, LevelPoints,
                         ::testing::Combine(::testing::ValuesIn(kPointsCases),
                                            ::testing::Values(1, 5)),
                         [](const auto& p) {
                             // Test names may hold only letters, digits and underscores in
                             // practice, so the parts are joined without separators, as in
                             // ExactlyTheThresholdAtLevel5.
                             return std::string(std::get<0>(p.param).name) + "AtLevel" +
                                    std::to_string(std::get<1>(p.param));
                         });

TEST(LevelPoints, ACompletedLevelLogsAndSendsItsNumberedEventWithoutParameters) {
    LevelsGame g;
    g.Start(3);
    g.bar().currentPoints = static_cast<float>(g.Required(3) - 10);
    g.bar().AddPoints(10);

    // The event carries the number of the level completed, 3, and not of the level reached, 4.
    const AnalyticsEvent* e = g.game.analytics().Find("LevelCounts3");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->params.empty());
    EXPECT_EQ(g.LevelEvents(), 1);
    EXPECT_TRUE(g.game.Logged("Level 3 complete!"));

    // The next level starts from nothing: one more point completes nothing.
    g.bar().AddPoints(1);
    EXPECT_EQ(g.LevelEvents(), 1);
}

TEST(LevelPoints, InvalidAmountsAreRefusedAndChangeNothing) {
    // NaN needs its own case because every ordered comparison with it is false, so a check for
    // negative amounts alone would let it through. Infinity is not negative either.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), -100.0f,
                      std::numeric_limits<float>::infinity()}) {
        LevelsGame g;
        g.Start(2, 300.0f);
        g.bar().AddPoints(bad);
        EXPECT_EQ(g.bar().currentPoints, 300.0f) << bad;
        EXPECT_EQ(g.bar().currentLevel, 2) << bad;
        // The saved value is checked as well as the live one, since a refused amount must not
        // reach the store.
        EXPECT_EQ(g.SavedFloat("CurrentPoints"), 300.0f) << bad;
        EXPECT_TRUE(g.game.Logged("AddPoints failed: invalid level points.")) << bad;
    }
}

// The gain is divided by 100 for display, and fractions are kept: 10 points read "+0.1".
TEST(LevelPoints, ThePointsEffectShowsTheGainInHundreds) {
    const struct {
        float points;
        const char* shown;
    } cases[] = {{100, "+1"}, {10, "+0.1"}, {500, "+5"}};
    for (const auto& c : cases) {
        LevelsGame g;
        g.Start(2);
        GameObject* canvas = g.game.Object("LevelcanvasRect");
        ASSERT_NE(canvas, nullptr);
        // The count is taken before the call because the canvas may already have children; the
        // effect is expected as one more, at the end.
        const std::size_t before = canvas->transform().children().size();
        g.bar().AddPoints(c.points);
        const auto& kids = canvas->transform().children();
        ASSERT_EQ(kids.size(), before + 1) << c.points;
        const Text* t = kids.back()->gameObject().GetComponent<Text>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, c.shown);
    }
}

TEST(LevelPoints, FromLevelFiveEveryGainShowsTheGoldBarStation) {
    // One level below the limit, the limit itself and one above it.
    for (int level : {4, 5, 8}) {
        LevelsGame g;
        g.Start(level);
        GameObject* station = g.scene().Instance<storePurchase>()->GoldCheckpoint;
        ASSERT_NE(station, nullptr);
        // Hidden by hand first, so that finding it shown proves that the gain did it.
        station->SetActive(false);
        g.bar().AddPoints(10);
        EXPECT_EQ(station->activeSelf(), level >= 5) << "level " << level;
    }
}

// The saved level and points as a damaged or older save may hold them, and what play uses.
struct SavedCase {
    const char* name;
    int level;
    float points;
    int expectLevel;  // 0: the final level, after the table's last entry
    float expectPoints;
};

TEST(LevelStart, DamagedSavedValuesAreTakenBackIntoTheTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A level below 1 becomes 1 and keeps valid points: level 0 with 10 points gives level 1 with
    // 10. Level 999 becomes the final level. Points that are NaN or negative become 0 while the
    // level stays.
    const SavedCase cases[] = {
        {"LevelZero", 0, 10, 1, 10},         {"NegativeLevel", -4, 0, 1, 0},
        {"LevelPastTheTable", 999, 0, 0, 0}, {"NaNPoints", 3, nan, 3, 0},
        {"NegativePoints", 3, -20, 3, 0},
    };
    for (const SavedCase& c : cases) {
        LevelsGame g;
        g.Start(c.level, c.points);
        // With 12 as the last entry, a case marked 0 would expect level 13.
        const int expectLevel = c.expectLevel ? c.expectLevel : g.bar().LastLevel() + 1;
        EXPECT_EQ(g.bar().currentLevel, expectLevel) << c.name;
        EXPECT_EQ(g.bar().currentPoints, c.expectPoints) << c.name;
        const float fill = BarFill(g);
        // A NaN fill fails both comparisons, so this also catches a bar computed from a bad value.
        EXPECT_TRUE(fill >= 0.0f && fill <= 1.0f) << c.name;
    }
}

TEST(LastLevel, CompletingTheLastEntryReachesTheFinalLevelAndNothingFollows) {
    // This first game serves only to read the size of the table, because the second has to be
    // started at its last level.
    LevelsGame g;
    g.Start(1);
    const int last = g.bar().LastLevel();
    LevelsGame end;
    end.Start(last, static_cast<float>(g.Required(last) - 50));
    LevelBarHandling& bar = end.bar();
    // Taken before the level changes; the points at the final level must not exceed the
    // requirement of the last entry.
    const float cap = static_cast<float>(bar.PointsRequired(last));

    bar.AddPoints(100);
    EXPECT_TRUE(end.game.Logged("Level " + std::to_string(last) + " complete!"));
    EXPECT_TRUE(end.game.Logged("All levels completed!"));
    EXPECT_TRUE(end.game.analytics().HasEvent("LevelCounts" + std::to_string(last)));
    EXPECT_EQ(bar.currentLevel, last + 1);
    EXPECT_TRUE(end.game.Object("LevelUp_Panle")->activeSelf());
    EXPECT_LE(bar.currentPoints, cap);
    // Stored at once: a restart must not complete the last level a second time.
    EXPECT_EQ(end.SavedInt("CurrentLevel"), last + 1);

    // Points at the final level change nothing but the (full) bar.
    end.game.Object("LevelUp_Panle")->SetActive(false);
    // 2500 points in all, enough to complete a level if one were left. The panel was hidden just
    // before, so a second level-up would show it again.
    for (int i = 0; i < 5; ++i) bar.AddPoints(500);
    EXPECT_EQ(bar.currentLevel, last + 1);
    EXPECT_LE(bar.currentPoints, cap);
    EXPECT_FLOAT_EQ(BarFill(end), 1.0f);
    EXPECT_EQ(end.LevelEvents(), 1);
    EXPECT_EQ(end.LoggedCount("All levels completed!"), 1);
    EXPECT_FALSE(end.game.Object("LevelUp_Panle")->activeSelf());
    EXPECT_EQ(end.game.Text("LevelBar/LevelText"), std::to_string(last + 1));

    end.game.Restart();
    end.game.Frames(2);
    EXPECT_EQ(end.bar().currentLevel, last + 1);
    // Uses end.bar() and not the reference from above, which belongs to the scene before the
    // restart.
    end.bar().AddPoints(100);
    EXPECT_EQ(end.LevelEvents(), 1);
    EXPECT_FALSE(end.game.Object("LevelUp_Panle")->activeSelf());
}

TEST(LevelPoints, ProgressSurvivesARestart) {
    LevelsGame g;
    g.Start(2, 0.0f);
    g.bar().AddPoints(300);
    g.bar().AddPoints(10);
    g.game.Restart();
    g.game.Frames(2);
    EXPECT_EQ(g.bar().currentLevel, 2);
    // 300 and 10 were added in separate calls, and no save is asked for, so AddPoints itself must
    // have stored the sum.
    EXPECT_EQ(g.bar().currentPoints, 310.0f);
    EXPECT_FLOAT_EQ(BarFill(g), 310.0f / static_cast<float>(g.Required(2)));
}

}  // namespace
}  // namespace vk::levels
