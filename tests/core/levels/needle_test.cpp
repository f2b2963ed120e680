/*
 * Tests the needle that swings across a dial on the level-up panel and pays the number of the
 * sector where it stops. The sector and angle rules are checked on a bare RotateUIImage, and the
 * swing, payouts and buttons in the running game through NeedleGame. The payout tests write
 * currentAngle and stop the needle at once, so the result depends on the angle chosen and not on
 * frame timing. Showing the panel restarts the swing and allows one new payout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "cash/counter.h"
#include "core/score_manager.h"
#include "levels_game.h"
#include "platform/ui/text.h"
#include "rewards/rotate_ui_image.h"

namespace vk::levels {
namespace {

constexpr const char* kNeedle = "LevelUp_Panle/Window/Dial/Needle";
constexpr const char* kPanel = "LevelUp_Panle";
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(NeedleSectors, TheDefaultSectorsSplitTheSwingAtTheirBorders) {
    const RotateUIImage needle;
    // The swing from -90 to 90 falls into three sectors of 60 degrees paying 2, 3 and 5. A border
    // belongs to the sector above it, so -30 already pays 3, but the upper end 90 stays in the
    // last sector.
    const struct {
        float angle;
        int number;
    } cases[] = {
        {-90, 2},
        {-60, 2},
        {-30.01f, 2},
        {-30, 3},
        {0, 3},
        {29.99f, 3},
        {30, 5},
        {90, 5},
        // Outside the swing: the nearest end's sector. No angle at all: the first sector.
        {-200, 2},
        {200, 5},
        {kNaN, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(needle.GetNumberFromAngle(c.angle), c.number) << c.angle;
}

TEST(NeedleSectors, OtherSwingsAndNumberListsSplitEvenly) {
    RotateUIImage needle;
    needle.minAngle = -60;
    needle.maxAngle = 60;
    needle.numbers = {1, 4, 6, 9};
    // Four numbers over 120 degrees give sectors of 30, so 0 opens the third sector and pays 6. At
    // 60 a plain division gives index 4, one past the list, and the result must still be 9.
    const struct {
        float angle;
        int number;
    } cases[] = {{-60, 1}, {-30.01f, 1}, {-30, 4}, {0, 6}, {29.99f, 6}, {30, 9}, {60, 9}};
    for (const auto& c : cases) EXPECT_EQ(needle.GetNumberFromAngle(c.angle), c.number) << c.angle;

    needle.numbers.clear();
    EXPECT_EQ(needle.GetNumberFromAngle(0), 0) << "no numbers, nothing to pay";
    needle.numbers = {7, 8};
    // With equal ends there is no width to divide by, so this case needs an answer of its own: the
    // first number.
    needle.minAngle = needle.maxAngle = 10;
    EXPECT_EQ(needle.GetNumberFromAngle(10), 7) << "a swing of no width has one sector";
}

TEST(NeedleSectors, AnglesNormaliseIntoTheHalfOpenCircle) {
    // The result lies above -180 and goes up to 180 inclusive, so -180 becomes 180 and 181 becomes
    // -179. Several turns are taken off as well: -721 plus two full turns is -1.
    const struct {
        float in;
        float out;
    } cases[] = {{0, 0},     {180, 180}, {181, -179}, {-180, 180}, {360, 0},
                 {330, -30}, {540, 180}, {-721, -1},  {90, 90}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(RotateUIImage::NormalizeAngle(c.in), c.out) << c.in;
}

// The needle pointer stays null until Open, or the test itself, looks it up after the start.
struct NeedleGame : LevelsGame {
    RotateUIImage* needle = nullptr;

    // Shows the panel directly instead of earning the points. The assertion leaves only Open on
    // failure, not the test that called it.
    void Open(int level = 2) {
        Start(level);
        needle = game.Object(kNeedle)->GetComponent<RotateUIImage>();
        ASSERT_NE(needle, nullptr);
        game.Object(kPanel)->SetActive(true);
    }
    int Diamonds() { return scene().Instance<ScoreManager>()->diamonds; }
    // The transform reports angles as 0 to 360, so a needle at -30 reads 330 and has to be
    // normalised before it can be compared with currentAngle.
    float DisplayedAngle() {
        return RotateUIImage::NormalizeAngle(needle->transform().localEulerAngles().z);
    }
};

TEST(NeedleSwing, ItSwingsFastInTheMiddleSlowOutsideAndTurnsAtTheEnds) {
    NeedleGame g;
    g.Open();
    EXPECT_EQ(g.needle->direction, 1);
    EXPECT_TRUE(g.game.Logged("Rotation Restarted"));
    EXPECT_EQ(g.game.Text("LevelUp_Panle/Window/RewardRow/Reward"), "0");

    g.game.Frames(12);  // 0.2 s at the boosted 100 degrees a second
    EXPECT_NEAR(g.needle->currentAngle, 20.0f, 0.1f);
    EXPECT_NEAR(g.DisplayedAngle(), g.needle->currentAngle, 0.01f);
    EXPECT_EQ(g.game.Text("LevelUp_Panle/Window/RewardRow/Reward"), "3");

    // 60 lies outside the boosted middle, so the same 12 frames add 10 degrees here and not 20.
    g.needle->currentAngle = 60.0f;
    g.game.Frames(12);  // 0.2 s at the base 50 a second
    EXPECT_NEAR(g.needle->currentAngle, 70.0f, 0.1f);
    EXPECT_EQ(g.game.Text("LevelUp_Panle/Window/RewardRow/Reward"), "5");

    // Up to maxAngle, where it turns, then all the way down to minAngle, where it turns again.
    for (int turns = 0, frames = 0; turns < 2 && frames < 600; ++frames) {
        // A turn shows as a change of direction across a single frame. The angle must then sit
        // exactly on the end, with no overshoot. Even at the slow 50 degrees a second, the 20
        // degrees up and 180 down take about 4 s, or 240 frames, well inside the limit of 600.
        const int before = g.needle->direction;
        g.game.Frames(1);
        if (g.needle->direction == before) continue;
        ++turns;
        EXPECT_FLOAT_EQ(g.needle->currentAngle, before == 1 ? 90.0f : -90.0f);
    }
    EXPECT_EQ(g.needle->direction, 1);
    // One more frame has to carry the needle off the end, which shows that it does not stay stuck
    // there turning back and forth.
    g.game.Frames(1);
    EXPECT_GT(g.needle->currentAngle, -90.0f);
}

TEST(NeedleSwing, ANeedleLeftOnTheNegativeSideStartsThereInsteadOfJumpingToTheEnd) {
    NeedleGame g;
    // Open is not used because the needle must be rotated before the panel is shown; showing it is
    // what reads the starting angle.
    g.Start(2);
    GameObject* o = g.game.Object(kNeedle);
    g.needle = o->GetComponent<RotateUIImage>();
    o->transform().SetLocalEulerAngles(Vec3(0, 0, -30));  // reads back as 330
    g.game.Object(kPanel)->SetActive(true);
    // Taken as it reads, 330 would lie beyond the upper end of 90. Normalised, it is -30 and
    // inside the swing.
    EXPECT_FLOAT_EQ(g.needle->currentAngle, -30.0f);
    g.game.Frames(1);
    EXPECT_NEAR(g.needle->currentAngle, -30.0f + 100.0f / 60.0f, 0.01f);
    EXPECT_EQ(g.needle->direction, 1);
}

TEST(NeedlePick, StoppingPaysTheSectorsDiamondsAndContinuesTheLevelUp) {
    const struct {
        float angle;
        int diamonds;
    } cases[] = {{-90, 2}, {-30, 3}, {29.9f, 3}, {30, 5}, {90, 5}};
    for (const auto& c : cases) {
        NeedleGame g;
        g.Open(2);
        // Read after the start, because the start itself can add the update gift to the diamonds.
        const int before = g.Diamonds();
        g.needle->currentAngle = c.angle;
        g.needle->StopAndPickNumber();
        EXPECT_EQ(g.needle->pickedNumber, c.diamonds) << c.angle;
        EXPECT_EQ(g.Diamonds(), before + c.diamonds) << c.angle;
        EXPECT_TRUE(g.game.Logged("Picked Number: " + std::to_string(c.diamonds)));
        EXPECT_FALSE(g.game.Object(kPanel)->activeSelf());
        EXPECT_EQ(g.SavedInt("UnlockWithdrawDesk", 0), 1) << "the level-2 row ran";

        // Held where it stopped; a second stop pays nothing.
        g.game.Frames(10);
        EXPECT_FLOAT_EQ(g.needle->currentAngle, c.angle);
        g.needle->StopAndPickNumber();
        EXPECT_EQ(g.Diamonds(), before + c.diamonds) << c.angle;
    }
}

TEST(NeedlePick, ACashNeedlePaysFiveHundredTimesItsNumberIntoTheVault) {
    NeedleGame g;
    g.game.store().StoreFloat("TotalMoney", 1000.0f);
    g.game.store().StoreInt("VaultMoney", 1000);
    g.Open(2);
    g.needle->Cash = true;
    // The needle became a cash needle after the panel was shown, so a frame must pass before the
    // reward text follows.
    g.game.Frames(1);
    Counter* vault = dynamic_cast<Counter*>(g.scene().Instance<ScoreManager>()->VaultDrawer());
    ASSERT_NE(vault, nullptr);
    const int money = vault->Money;
    const float cash = g.scene().Instance<ScoreManager>()->TotalCoins;
    const int diamonds = g.Diamonds();
    EXPECT_EQ(g.game.Text("LevelUp_Panle/Window/RewardRow/Reward"),
              std::to_string(500 * g.needle->GetNumberFromAngle(g.DisplayedAngle())));

    // -30 is the lower border of the middle sector, so the payout is 3 x 500 = 1500. The vault and
    // the total coins must both rise by it, and the diamonds must not move.
    g.needle->currentAngle = -30.0f;
    g.needle->StopAndPickNumber();
    EXPECT_EQ(vault->Money, money + 1500);
    EXPECT_FLOAT_EQ(g.scene().Instance<ScoreManager>()->TotalCoins, cash + 1500.0f);
    EXPECT_EQ(g.Diamonds(), diamonds);
}

TEST(NeedlePick, ACashNeedleFacingAFullVaultPaysNothing) {
    NeedleGame g;
    g.Open(2);
    g.needle->Cash = true;
    Counter* vault = dynamic_cast<Counter*>(g.scene().Instance<ScoreManager>()->VaultDrawer());
    ASSERT_NE(vault, nullptr);
    // Leaves room for 100 only. The payout is all or nothing: the vault is not topped up with the
    // 100 that would fit, and the coin total stays put too.
    vault->Money = vault->MoneyLimit - 100;
    const float cash = g.scene().Instance<ScoreManager>()->TotalCoins;
    g.needle->currentAngle = 0.0f;  // 3 x 500 does not fit
    g.needle->StopAndPickNumber();
    EXPECT_EQ(vault->Money, vault->MoneyLimit - 100);
    EXPECT_FLOAT_EQ(g.scene().Instance<ScoreManager>()->TotalCoins, cash);
}

TEST(NeedleButtons, TheClaimButtonPaysAfterAWatchedVideoOnly) {
    {
        NeedleGame g;
        g.Open(2);
        const int before = g.Diamonds();
        g.needle->currentAngle = 30.0f;
        // No frame is run after the press, so the payout is complete by the time Press returns.
        ASSERT_TRUE(g.game.Press("LevelUp_Panle/Window/ClaimBtn"));
        EXPECT_EQ(g.game.video().mode(), ScriptedVideoService::Mode::Watch);
        EXPECT_EQ(g.Diamonds(), before + 5);
        EXPECT_FALSE(g.game.Object(kPanel)->activeSelf());
    }
    {
        NeedleGame g;
        // Without a video there is no payout, and the panel stays open with the needle moving, so
        // the player can still choose.
        g.game.video().SetMode(ScriptedVideoService::Mode::None);
        g.Open(2);
        const int before = g.Diamonds();
        ASSERT_TRUE(g.game.Press("LevelUp_Panle/Window/ClaimBtn"));
        g.game.Frames(1);
        EXPECT_EQ(g.Diamonds(), before);
        EXPECT_TRUE(g.game.Object("VideoNotAvailible")->activeSelf());
        EXPECT_TRUE(g.game.Object(kPanel)->activeSelf());
        EXPECT_FALSE(g.needle->isStopping) << "still swinging";
    }
}

TEST(NeedleButtons, NoThanksGivesOneDiamondOnceAndContinuesTheLevelUp) {
    NeedleGame g;
    g.Open(4);
    const int before = g.Diamonds();
    ASSERT_TRUE(g.game.Press("LevelUp_Panle/Window/CloseBtn"));
    EXPECT_EQ(g.Diamonds(), before + 1);
    EXPECT_FALSE(g.game.Object(kPanel)->activeSelf());
    EXPECT_EQ(g.SavedInt("Hire_Deposit", 0), 1) << "the level-4 row ran";
    // Called directly because the panel is already closed. Either way of ending the swing blocks
    // both from paying again.
    g.needle->noThanks();
    g.needle->StopAndPickNumber();
    EXPECT_EQ(g.Diamonds(), before + 1);

    // Shown again at the next level, the needle swings and pays afresh.
    g.game.Object(kPanel)->SetActive(true);
    // Activating the panel clears the stopped state, which is what makes a second payout possible.
    EXPECT_FALSE(g.needle->isStopping);
    g.needle->noThanks();
    EXPECT_EQ(g.Diamonds(), before + 2);
}

}  // namespace
}  // namespace vk::levels
