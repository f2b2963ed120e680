#pragma once

#include "platform/video/rewarded_video_service.h"

namespace vk {

// The desktop game's own service: a short sponsor break shown inside the game. It is ready a
// moment after loading and grants the reward when the break runs to its end; closing it
// early grants nothing. With a break length of 0 (headless runs) a shown break completes at once.
class LocalSponsorService final : public RewardedVideoService {
  public:
    LocalSponsorService(float loadSeconds, float breakSeconds)
        : loadSeconds_(loadSeconds), breakSeconds_(breakSeconds) {}

    void SetExtraParameter(const std::string& /*key*/, const std::string& /*value*/) override {}
    void Initialize(RewardedVideoListener& listener) override;
    void LoadRewardedAd() override;
    bool IsRewardedAdReady() const override { return ready_; }
    void ShowRewardedAd() override;
    void Update(float unscaledDt) override;

    bool IsShowing() const override { return showing_; }
    float BreakRemaining() const override { return showing_ ? remaining_ : 0.0f; }
    float BreakLength() const override { return breakSeconds_; }
    float breakSeconds() const { return breakSeconds_; }
    // The player closes the break before it ends.
    void CloseEarly() override;

  private:
    void Complete();

    float loadSeconds_;
    float breakSeconds_;
    RewardedVideoListener* listener_ = nullptr;
    bool loading_ = false;
    float loadLeft_ = 0.0f;
    bool ready_ = false;
    bool showing_ = false;
    float remaining_ = 0.0f;
};

}  // namespace vk
