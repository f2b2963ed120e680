#pragma once

#include <string>

#include "platform/base/analytics.h"

namespace vk {

// What a rewarded-video service tells the game. Notifications arrive on the main loop.
class RewardedVideoListener {
  public:
    virtual ~RewardedVideoListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnLoaded() = 0;
    virtual void OnLoadFailed(const std::string& error) = 0;
    virtual void OnDisplayFailed(const std::string& error) = 0;
    virtual void OnHidden() = 0;
    virtual void OnRewardGranted() = 0;
    virtual void OnRevenuePaid(const AdRevenue& revenue) = 0;
};

// A rewarded-video advertising service: load, ready, show.
class RewardedVideoService {
  public:
    virtual ~RewardedVideoService() = default;
    virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
    virtual void Initialize(RewardedVideoListener& listener) = 0;
    virtual void LoadRewardedAd() = 0;
    virtual bool IsRewardedAdReady() const = 0;
    virtual void ShowRewardedAd() = 0;
    // Called once a frame on the main loop with real seconds.
    virtual void Update(float /*unscaledDt*/) {}
    // Whether a video covers the game now (it goes to the background meanwhile).
    virtual bool IsShowing() const { return false; }
    // A video shown inside the game as a timed break: its length, the seconds left, and the
    // player closing it before its end (no reward).
    virtual float BreakLength() const { return 0.0f; }
    virtual float BreakRemaining() const { return 0.0f; }
    virtual void CloseEarly() {}
};

}  // namespace vk
