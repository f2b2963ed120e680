#pragma once

#include <map>
#include <string>

#include "platform/video/rewarded_video_service.h"

namespace vk {

// The service of tests and scenarios: answers at once, as the script says.
class ScriptedVideoService final : public RewardedVideoService {
  public:
    enum class Mode {
        Watch,        // a video is ready and is watched to the end
        None,         // no video is ever ready
        Close,        // a video is shown and closed before its reward
        DisplayFail,  // a video is ready but fails to show
        Break,        // a video is shown for breakSeconds of real time, then rewarded
    };

    void SetMode(Mode mode) { mode_ = mode; }
    // Break mode with a break of `seconds` (a script's `video break 8`).
    void SetBreak(float seconds) {
        mode_ = Mode::Break;
        breakSeconds_ = seconds;
    }
    Mode mode() const { return mode_; }
    // The next `count` loads fail.
    void FailNextLoads(int count) { failLoads_ = count; }

    void SetExtraParameter(const std::string& key, const std::string& value) override {
        extras_[key] = value;
    }
    void Initialize(RewardedVideoListener& listener) override;
    void LoadRewardedAd() override;
    bool IsRewardedAdReady() const override { return mode_ != Mode::None && loaded_; }
    void ShowRewardedAd() override;
    void Update(float unscaledDt) override;
    bool IsShowing() const override { return showing_; }
    float BreakLength() const override { return breakSeconds_; }
    float BreakRemaining() const override { return showing_ ? remaining_ : 0.0f; }
    void CloseEarly() override;

    int loads() const { return loads_; }
    int shows() const { return shows_; }
    const std::map<std::string, std::string>& extras() const { return extras_; }
    // Notifications a test sends by hand.
    RewardedVideoListener* listener() const { return listener_; }

  private:
    Mode mode_ = Mode::Watch;
    RewardedVideoListener* listener_ = nullptr;
    std::map<std::string, std::string> extras_;
    bool loaded_ = false;
    int failLoads_ = 0;
    int loads_ = 0;
    int shows_ = 0;
    float breakSeconds_ = 0.0f;
    bool showing_ = false;
    float remaining_ = 0.0f;
};

}  // namespace vk
