// The onboarding's advance and a granted video are told to the scene by their owners.
#include <gtest/gtest.h>

#include "core/game_events.h"
#include "game_manager_fixture.h"
#include "support/heard_events.h"

namespace vk::testing {
namespace {

// Loading and waiting in SetUp puts the start of play behind each test, so a listener made in the
// test body hears only what the test itself causes.
struct ToldEvents : SmallBank {
    void SetUp() override {
        SmallBank::SetUp();
        Load();
        Wait(3.0f);
    }
};

TEST_F(ToldEvents, EachOnboardingAdvanceTellsTheNewStep) {
    Heard<OnboardingStepAdvanced> advanced(scene());
    // Steps are compared with this starting value, so the test does not depend on which step the
    // bank begins at.
    const int first = tracker().OnBoardingNumber;
    tracker().NextOnboarding();
    tracker().NextOnboarding();
    // Asserted rather than expected, because the lines below index into the events and would read
    // past the end if one were missing.
    ASSERT_EQ(advanced.count(), 2u);
    EXPECT_EQ(advanced.events()[0].step, first + 1);
    EXPECT_EQ(advanced.events()[1].step, first + 2);
    EXPECT_EQ(tracker().OnBoardingNumber, first + 2);
}

TEST_F(ToldEvents, AGrantedVideoTellsItsPlacementAfterItPaid) {
    using Mode = ScriptedVideoService::Mode;
    // The listener copies the cash at the moment of the event. Comparing that copy with the cash
    // after GetCoins shows the order: had the event come before the payment, the copy would be
    // lower. The -1 start value cannot be mistaken for a real reading.
    float cashWhenTold = -1.0f;
    Heard<VideoRewardGranted> granted(
        scene(), [&](const VideoRewardGranted&) { cashWhenTold = score().TotalCoins; });
    // Three ways a video can end without a reward; the count is checked after all of them, so a
    // single stray event fails the test.
    for (Mode mode : {Mode::None, Mode::Close, Mode::DisplayFail}) {
        video.SetMode(mode);
        gm().GetCoins();
    }
    EXPECT_EQ(granted.count(), 0u) << "no reward, nothing told";
    video.SetMode(Mode::Watch);
    gm().GetCoins();
    ASSERT_EQ(granted.count(), 1u);
    EXPECT_EQ(granted.events()[0].placement, "2000Cash_Reward");
    EXPECT_FLOAT_EQ(cashWhenTold, score().TotalCoins) << "told once the reward is paid";
}

}  // namespace
}  // namespace vk::testing
