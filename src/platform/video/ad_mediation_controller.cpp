/*
 * Keeps a rewarded video loaded and tells the gateway when a reward is earned or no video is
 * ready. OnInitialized starts the first load, in Reward mode only, and until then the later
 * notifications are ignored. A hidden or undisplayed video is followed by a new load at once, a
 * failed load by a delay that Update counts down.
 */
#include "platform/video/ad_mediation_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/video/watch_video.h"

namespace vk {

AdMediationController::AdMediationController(RewardedVideoService& service, WatchVideo& gateway,
                                             Log& log, TypeAdsUse use)
    : typeAdsUse(use), service_(service), gateway_(gateway), log_(log) {
    gateway_.SetController(this);
}

void AdMediationController::Initialize() {
    service_.SetExtraParameter("pisw", "true");
    service_.Initialize(*this);
}

void AdMediationController::OnInitialized() {
    if (typeAdsUse != TypeAdsUse::Reward || subscribed_) return;
    subscribed_ = true;
    service_.LoadRewardedAd();
}

void AdMediationController::ShowRewardedInterstitialAd() {
    if (service_.IsRewardedAdReady()) {
        service_.ShowRewardedAd();
    } else {
        gateway_.VideoNotWatched();
    }
}

void AdMediationController::Update(float unscaledDt) {
    if (retryIn_ >= 0.0f) {
        retryIn_ -= unscaledDt;
        // The small tolerance lets a countdown that rounding left just above 0 end in this frame.
        if (retryIn_ <= 1e-6f) {
            // Cleared before loading, because the service may report a failure from inside the
            // call and set a new delay.
            retryIn_ = -1.0f;
            service_.LoadRewardedAd();
        }
    }
    service_.Update(unscaledDt);
}

void AdMediationController::OnLoaded() {
    if (!subscribed_) return;
    log_.Info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void AdMediationController::OnLoadFailed(const std::string& /*error*/) {
    if (!subscribed_) return;
    ++rewardedRetryAttempt;
    // Waits 2, 4, 8, 16, 32 and then 64 seconds, until a successful load resets the count.
    retryIn_ = std::pow(2.0f, static_cast<float>(std::min(6, rewardedRetryAttempt)));
}

void AdMediationController::OnDisplayFailed(const std::string& /*error*/) {
    if (!subscribed_) return;
    service_.LoadRewardedAd();
}

void AdMediationController::OnHidden() {
    if (!subscribed_) return;
    log_.Info("Rewarded ad dismissed");
    service_.LoadRewardedAd();
}

void AdMediationController::OnRewardGranted() {
    if (!subscribed_) return;
    gateway_.VideoWatched();
}

void AdMediationController::OnRevenuePaid(const AdRevenue& revenue) {
    if (!subscribed_) return;
    if (onRevenue_) onRevenue_(revenue);
}

}  // namespace vk
