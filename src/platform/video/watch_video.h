#pragma once

#include <functional>
#include <string>

namespace vk {

class AdMediationController;

// The one gateway every video reward passes through. It keeps the latest request's two
// actions; a new request replaces them.
class WatchVideo {
  public:
    using Action = std::function<void()>;

    void SetController(AdMediationController* controller) { controller_ = controller; }
    // Runs after each granted reward (the break timers' reset hook of the scene).
    void SetAfterReward(Action hook) { afterReward_ = std::move(hook); }

    void WatchRewardedVideo(const std::string& placement, Action VideoWatchedCallback,
                            Action VideoNotWatchedCallback);
    void VideoWatched();
    void VideoNotWatched();

    // The actions belong to the scene that asked; once it is gone they must not run.
    void ForgetSceneActions();

    bool HasWatchedAction() const { return static_cast<bool>(currentVideoWatchedCallback); }
    const std::string& lastPlacement() const { return lastPlacement_; }

    Action currentVideoWatchedCallback;
    Action currentVideoNotWatchedCallback;

  private:
    AdMediationController* controller_ = nullptr;
    Action afterReward_;
    std::string lastPlacement_;
};

}  // namespace vk
