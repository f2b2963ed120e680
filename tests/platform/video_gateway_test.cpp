/*
 * Checks the path of a rewarded video from a request at the gateway, through the mediation
 * controller, to a video service and back. The controller listens to the service, keeps a next
 * video loading and retries failed loads, while the gateway holds the caller's actions until a
 * reward arrives. Most tests use a scripted service whose mode decides how a video ends; the last
 * two use the local sponsor service, whose loading and breaks take time that Update has to supply.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/log.h"
#include "platform/video/ad_mediation_controller.h"
#include "platform/video/local_sponsor_service.h"
#include "platform/video/scripted_video_service.h"
#include "platform/video/watch_video.h"

namespace vk {
namespace {

struct Gateway : ::testing::Test {
    Log log;
    LogCapture lines{log};
    ScriptedVideoService service;
    WatchVideo gateway;
    // Built from the service, gateway and log, so it has to be declared after them; it is then
    // also destroyed before them.
    AdMediationController controller{service, gateway, log};
    std::vector<std::string> calls;

    // Runs ahead of each test on this fixture, so those tests start with one load already counted.
    // The tests that need other constructor arguments build their own objects instead.
    void SetUp() override { controller.Initialize(); }
    WatchVideo::Action Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

TEST_F(Gateway, InitialisesWithTheExtraParameterAndLoadsTheFirstVideo) {
    EXPECT_EQ(service.extras().at("pisw"), "true");
    EXPECT_TRUE(controller.subscribed());
    EXPECT_EQ(service.loads(), 1);
    EXPECT_TRUE(lines.Contains("Rewarded ad loaded"));
}

TEST(GatewayUse, WithoutRewardUseNothingIsSubscribedOrLoaded) {
    Log log;
    ScriptedVideoService service;
    WatchVideo gateway;
    AdMediationController controller(service, gateway, log, TypeAdsUse::Interstitial);
    controller.Initialize();
    EXPECT_FALSE(controller.subscribed());
    EXPECT_EQ(service.loads(), 0);
}

TEST_F(Gateway, AWatchedVideoRunsTheWatchedActionAndLoadsTheNext) {
    gateway.WatchRewardedVideo("2000Cash_Reward", Note("watched"), Note("not watched"));
    EXPECT_EQ(calls, (std::vector<std::string>{"watched"}));
    EXPECT_TRUE(lines.Contains("Rewarded ad dismissed"));
    // One load from Initialize and one after the video was dismissed.
    EXPECT_EQ(service.loads(), 2);
    EXPECT_EQ(gateway.lastPlacement(), "2000Cash_Reward");
}

TEST_F(Gateway, NoVideoReadyRunsTheNotWatchedActionInsideTheCall) {
    service.SetMode(ScriptedVideoService::Mode::None);
    gateway.WatchRewardedVideo("Diamond_Reward", Note("watched"), Note("not watched"));
    EXPECT_EQ(calls, (std::vector<std::string>{"not watched"}));
    // A caller that passed no not-watched action gets no feedback, and nothing breaks.
    gateway.WatchRewardedVideo("Diamond_Reward", Note("watched"), nullptr);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Gateway, AVideoClosedEarlyOrFailingToShowRunsNeitherAction) {
    service.SetMode(ScriptedVideoService::Mode::Close);
    gateway.WatchRewardedVideo("a", Note("watched"), Note("not watched"));
    service.SetMode(ScriptedVideoService::Mode::DisplayFail);
    // Taken after the closed video, so the count below covers the display failure alone.
    const int loadsBefore = service.loads();
    gateway.WatchRewardedVideo("b", Note("watched"), Note("not watched"));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(service.loads(), loadsBefore + 1) << "a display failure loads again at once";
}

TEST_F(Gateway, TwoRequestsBeforeTheRewardRunOnlyTheSecondWatchedAction) {
    service.SetMode(ScriptedVideoService::Mode::Close);
    // Closing early grants nothing but leaves the watched action in the gateway's single slot,
    // where the second request replaces it. The rewards are then sent by hand through the
    // listener.
    gateway.WatchRewardedVideo("first", Note("first"), nullptr);
    gateway.WatchRewardedVideo("second", Note("second"), nullptr);
    service.listener()->OnRewardGranted();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    // The slot is kept: a later reward notification runs it again.
    service.listener()->OnRewardGranted();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Gateway, ARewardWithNoRequestChangesNothing) {
    service.listener()->OnRewardGranted();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(gateway.HasWatchedAction());
}

TEST_F(Gateway, ActionsOfAnUnloadedSceneNeverRun) {
    service.SetMode(ScriptedVideoService::Mode::Close);
    gateway.WatchRewardedVideo("a", Note("stale"), Note("stale"));
    // The gateway outlives a scene, and a stored action may refer to objects of that scene, so it
    // has to be dropped before a late reward can run it.
    gateway.ForgetSceneActions();
    service.listener()->OnRewardGranted();
    EXPECT_TRUE(calls.empty());
}

TEST_F(Gateway, LoadFailuresRetryWithDoublingDelaysCappedAt64Seconds) {
    // OnHidden uses up the first failure and the first seven retries the rest, which gives eight
    // delays. The eighth retry succeeds.
    service.FailNextLoads(8);
    service.listener()->OnHidden();  // asks for the next video, which fails
    const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (float delay : expected) {
        SCOPED_TRACE(delay);
        EXPECT_FLOAT_EQ(controller.retryIn(), delay);
        const int loads = service.loads();
        // The delay is split in two to test both sides of its end: after 2 - 0.5 = 1.5 seconds
        // nothing may load, and the last half second triggers the load. Halves are exact in
        // floating point, so the sum meets the delay exactly.
        controller.Update(delay - 0.5f);
        EXPECT_EQ(service.loads(), loads) << "no reload before the delay is over";
        controller.Update(0.5f);
        EXPECT_EQ(service.loads(), loads + 1);
    }
    EXPECT_EQ(controller.rewardedRetryAttempt, 0) << "a successful load resets the attempts";
    // A negative time means that no retry is waiting.
    EXPECT_LT(controller.retryIn(), 0.0f);
}

TEST(LocalSponsor, BecomesReadyAfterLoadingAndGrantsOnlyWhenTheBreakEnds) {
    Log log;
    // One second to load and five seconds of break.
    LocalSponsorService service(1.0f, 5.0f);
    WatchVideo gateway;
    AdMediationController controller(service, gateway, log);
    controller.Initialize();
    int watched = 0;
    int notWatched = 0;
    auto watch = [&] {
        gateway.WatchRewardedVideo(
            "x", [&] { ++watched; }, [&] { ++notWatched; });
    };
    watch();
    EXPECT_EQ(notWatched, 1) << "not ready while loading";
    // The controller passes time on to the service, so this one call finishes the load.
    controller.Update(1.0f);
    ASSERT_TRUE(service.IsRewardedAdReady());
    watch();
    EXPECT_TRUE(service.IsShowing());
    // Four of the five seconds, so the reward must still be held back; the next second completes
    // the break.
    controller.Update(4.0f);
    EXPECT_EQ(watched, 0);
    controller.Update(1.0f);
    EXPECT_EQ(watched, 1);
    // Gives the following video its second of loading, without which this watch would start no
    // break to close.
    controller.Update(1.0f);
    watch();
    service.CloseEarly();
    EXPECT_EQ(watched, 1) << "closing the break early grants nothing";
}

TEST(LocalSponsor, AZeroLengthBreakCompletesAtOnce) {
    Log log;
    // With both times at zero the load finishes within Initialize and the break within the
    // request, so the reward arrives without a single Update.
    LocalSponsorService service(0.0f, 0.0f);
    WatchVideo gateway;
    AdMediationController controller(service, gateway, log);
    controller.Initialize();
    int watched = 0;
    gateway.WatchRewardedVideo(
        "x", [&] { ++watched; }, nullptr);
    EXPECT_EQ(watched, 1);
}

}  // namespace
}  // namespace vk
