// Holding the pick and drop buttons moves one bundle on the next frame and one more every
// repeat interval, until the button is released or hidden.

#include <vector>

#include "carried_cash_bank.h"
#include "platform/core/clock.h"

namespace vk::carried {
namespace {

using CarriedHold = CarriedCashBank;

// The frames (counted from the press) on which the carried amount changed.
std::vector<int> FramesOfChange(CarriedCashBank& bank, int frames) {
    std::vector<int> changed;
    int last = bank.holder->Money;
    for (int f = 1; f <= frames; ++f) {
        bank.Frames(1);
        if (bank.holder->Money != last) changed.push_back(f);
        last = bank.holder->Money;
    }
    return changed;
}

void ExpectOneBundleEveryRepeat(const std::vector<int>& frames, float rate) {
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), 1) << "the first bundle moves on the frame after the press";
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_NEAR((frames[i] - frames[i - 1]) * Clock::kFixedStep, rate, Clock::kFixedStep)
            << "between bundle " << i << " and " << i + 1;
    }
}

TEST_F(CarriedHold, HoldingPickAtADrawerOf2300TakesFourBundlesAndThenLetsGo) {
    Load({.deposit = 2300});
    LookAt(deposit);
    ASSERT_TRUE(PickButton().PointerDown());
    EXPECT_TRUE(holder->pickpressed);

    const std::vector<int> picks = FramesOfChange(*this, 120);
    EXPECT_EQ(picks.size(), 4u);
    ExpectOneBundleEveryRepeat(picks, holder->holdRepeatRate);

    EXPECT_EQ(Carried(), 2000);
    EXPECT_EQ(deposit->Money, 300);
    EXPECT_EQ(SavedCarried(), 2000);
    EXPECT_EQ(ShownBundles(), 4);
    // The drawer cannot give another bundle: its pick button goes, and with it the hold.
    EXPECT_FALSE(gm->DepositPick->activeSelf());
    EXPECT_FALSE(holder->pickpressed);
    EXPECT_TRUE(gm->DepositDrop->activeSelf());
}

TEST_F(CarriedHold, ReleasingDropStopsTheRepeatAndTheVaultKeepsWhatCame) {
    Load({.cash = 1000.0f, .vault = 1000, .carried = 2500});
    LookAt(vault);
    ASSERT_TRUE(DropButton().PointerDown());
    // The press and one repeat: 1 + 12 frames at 60 per second.
    const std::vector<int> drops = FramesOfChange(*this, 14);
    ASSERT_TRUE(DropButton().PointerUp());
    EXPECT_FALSE(holder->droppressed);
    Wait(1.0f);

    EXPECT_EQ(drops.size(), 2u);
    ExpectOneBundleEveryRepeat(drops, holder->holdRepeatRate);
    EXPECT_EQ(Carried(), 1500);
    EXPECT_EQ(vault->Money, 2000);
    EXPECT_FLOAT_EQ(score->TotalCoins, 2000.0f);
}

}  // namespace
}  // namespace vk::carried
