#include "platform/video/watch_video.h"

#include "platform/video/ad_mediation_controller.h"

namespace vk {

void WatchVideo::WatchRewardedVideo(const std::string& placement, Action VideoWatchedCallback,
                                    Action VideoNotWatchedCallback) {
    // The placement labels the request for us; the service never sees it.
    lastPlacement_ = placement;
    currentVideoWatchedCallback = std::move(VideoWatchedCallback);
    currentVideoNotWatchedCallback = std::move(VideoNotWatchedCallback);
    if (controller_) {
        controller_->ShowRewardedInterstitialAd();
    } else {
        VideoNotWatched();
    }
}

void WatchVideo::VideoWatched() {
    if (!currentVideoWatchedCallback) return;
    // Copy: the action may place a new request and so replace the slot it runs from.
    Action watched = currentVideoWatchedCallback;
    watched();
    if (afterReward_) afterReward_();
}

void WatchVideo::VideoNotWatched() {
    if (!currentVideoNotWatchedCallback) return;
    Action notWatched = currentVideoNotWatchedCallback;
    notWatched();
}

void WatchVideo::ForgetSceneActions() {
    currentVideoWatchedCallback = nullptr;
    currentVideoNotWatchedCallback = nullptr;
}

}  // namespace vk
