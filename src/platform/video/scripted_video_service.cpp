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
        case Mode::None:
            break;
    }
}

}  // namespace vk
