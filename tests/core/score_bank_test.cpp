/*
 * Runs the cash total in the full game, where the displays, vault counter and effect templates
 * come from the bank's own scene. A gain starts its effects at once but reaches the display only
 * after they have flown, while a loss shows and is saved immediately. The first wait matters:
 * start-up grants arriving later would shift every amount measured from `before`.
 */
#include <gtest/gtest.h>

#include "core/bank_info.h"
#include "core/coin_animator.h"
#include "core/score_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Leaves out effects already marked destroyed, in case the search still returns them; each live
// one adds 1 through its bool.
std::size_t LiveEffects(Scene& scene) {
    std::size_t n = 0;
    for (CoinAnimator* a : scene.FindObjectsOfType<CoinAnimator>())
        n += !a->gameObject().IsDestroyed();
    return n;
}

TEST(ScoreInTheBank, GainsAndLossesReachTheBanksOwnDisplaysAndEffects) {
    TestGame game;
    game.Wait(3.0);  // the first-start grant and the opening bonus have landed
    Scene& scene = game.scene();
    ScoreManager* score = scene.Instance<ScoreManager>();
    ASSERT_NE(score, nullptr);
    ASSERT_NE(score->Totalcoins, nullptr);
    ASSERT_NE(score->VaultDrawer(), nullptr) << "the bank's vault carries a counter";
    const float before = score->TotalCoins;
    EXPECT_EQ(score->Totalcoins->text, CashText(before));
    EXPECT_EQ(LiveEffects(scene), 0u);

    score->AddPoints(250);
    EXPECT_EQ(LiveEffects(scene), 2u) << "one icon and one amount, from the scene's templates";
    game.Wait(2.0);
    EXPECT_EQ(score->Totalcoins->text, CashText(before));
    game.Wait(0.2);
    EXPECT_EQ(score->Totalcoins->text, CashText(before + 250));
    EXPECT_EQ(LiveEffects(scene), 0u) << "every effect destroyed itself";

    score->Subpoint(50);
    EXPECT_EQ(score->Totalcoins->text, CashText(before + 200));
    ASSERT_TRUE(game.Saved("TotalMoney").has_value());
    EXPECT_FLOAT_EQ(std::get<float>(*game.Saved("TotalMoney")), before + 200);
}

}  // namespace
}  // namespace vk
