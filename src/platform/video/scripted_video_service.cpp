/*
 * Answers loads and shows with results set beforehand, without a real video. Outside Break mode,
 * which Update counts down, any notification arrives before the call returns. Loads and shows are
 * counted even when nothing else happens.
 */
#include "platform/video/scripted_video_service.h"

namespace vk {

void ScriptedVideoService::Initialize(RewardedVideoListener& listener) {
    listener_ = &listener;
    listener.OnInitialized();
}

void ScriptedVideoService::LoadRewardedAd() {
    ++loads_;
    if (!listener_) return;
    if (failLoads_ > 0) {
        // Each failure is used up: with 2 left, two loads fail and the third succeeds.
        --failLoads_;
        loaded_ = false;
        listener_->OnLoadFailed("scripted load failure");
        return;
    }
    loaded_ = true;
    listener_->OnLoaded();
}

void ScriptedVideoService::ShowRewardedAd() {
    ++shows_;
    if (!listener_ || !loaded_) return;
    // Cleared before the callbacks, since the listener may load the next video there and that
    // result must stay.
    loaded_ = false;
    switch (mode_) {
        case Mode::Watch:
            listener_->OnRewardGranted();
            listener_->OnHidden();
            break;
        case Mode::Close:
            listener_->OnHidden();
            break;
        case Mode::DisplayFail:
            listener_->OnDisplayFailed("scripted display failure");
            break;
        case Mode::Break:
            showing_ = true;
            remaining_ = breakSeconds_;
            // A break of no length ends here, along the same path as a timed one.
            if (remaining_ <= 0.0f) Update(0.0f);
            break;
        // The video is used up but the listener hears nothing.
        case Mode::None:
            break;
    }
}

void ScriptedVideoService::Update(float unscaledDt) {
    if (!showing_) return;
    remaining_ -= unscaledDt;
    if (remaining_ > 0.0f) return;
    showing_ = false;
    if (!listener_) return;
    listener_->OnRewardGranted();
    listener_->OnHidden();
}

void ScriptedVideoService::CloseEarly() {
    if (!showing_) return;
    showing_ = false;
    if (listener_) listener_->OnHidden();
}

}  // namespace vk
