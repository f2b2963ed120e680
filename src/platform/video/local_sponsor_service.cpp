/*
 * Runs a sponsor break on timers that Update counts down, from loading to ready to showing.
 * Callbacks come from inside these methods, so the state is changed before the listener is told.
 */
#include "platform/video/local_sponsor_service.h"

namespace vk {

void LocalSponsorService::Initialize(RewardedVideoListener& listener) {
    // Stored first, as the listener may start a load from this callback.
    listener_ = &listener;
    listener.OnInitialized();
}

void LocalSponsorService::LoadRewardedAd() {
    if (ready_ || showing_) return;
    loading_ = true;
    loadLeft_ = loadSeconds_;
    // With no load time the ad is ready before this call returns.
    if (loadLeft_ <= 0.0f) Update(0.0f);
}

void LocalSponsorService::Update(float unscaledDt) {
    if (loading_) {
        loadLeft_ -= unscaledDt;
        if (loadLeft_ <= 0.0f) {
            loading_ = false;
            ready_ = true;
            if (listener_) listener_->OnLoaded();
        }
    }
    if (showing_) {
        remaining_ -= unscaledDt;
        if (remaining_ <= 0.0f) Complete();
    }
}

void LocalSponsorService::ShowRewardedAd() {
    if (!ready_ || showing_) {
        if (listener_) listener_->OnDisplayFailed("no sponsor break is ready");
        return;
    }
    ready_ = false;
    showing_ = true;
    remaining_ = breakSeconds_;
    if (remaining_ <= 0.0f) Complete();
}

void LocalSponsorService::Complete() {
    // Must come before OnHidden: a listener that loads the next ad there would be ignored while a
    // break is showing.
    showing_ = false;
    if (!listener_) return;
    listener_->OnRewardGranted();
    listener_->OnHidden();
}

void LocalSponsorService::CloseEarly() {
    if (!showing_) return;
    showing_ = false;
    if (listener_) listener_->OnHidden();
}

}  // namespace vk
