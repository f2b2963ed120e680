#pragma once

#include <functional>

#include "platform/video/rewarded_video_service.h"

namespace vk {

class Log;
class WatchVideo;

// Which advert formats the build uses; the game uses rewarded videos.
enum class TypeAdsUse {
    None = 0,
    Banner = 1,
    Interstitial = 2,
    BannerAndInterstitial = 3,
    Reward = 4
};

// The game's advert controller: one for the whole run, it outlives scene changes.
class AdMediationController final : public RewardedVideoListener {
  public:
    AdMediationController(RewardedVideoService& service, WatchVideo& gateway, Log& log,
                          TypeAdsUse typeAdsUse = TypeAdsUse::Reward);
    AdMediationController(const AdMediationController&) = delete;
    AdMediationController& operator=(const AdMediationController&) = delete;

    // Sets the service up and asks it to initialise.
    void Initialize();
    void ShowRewardedInterstitialAd();
    // Once a frame with real seconds: pending retries, then the service.
    void Update(float unscaledDt);

    void SetRevenueHandler(std::function<void(const AdRevenue&)> handler) {
        onRevenue_ = std::move(handler);
    }

    int rewardedRetryAttempt = 0;
    TypeAdsUse typeAdsUse;

    bool subscribed() const { return subscribed_; }
    // Seconds until the pending reload after a failure, or a negative number when none waits.
    float retryIn() const { return retryIn_; }
    RewardedVideoService& service() { return service_; }

    void OnInitialized() override;
    void OnLoaded() override;
    void OnLoadFailed(const std::string& error) override;
    void OnDisplayFailed(const std::string& error) override;
    void OnHidden() override;
    void OnRewardGranted() override;
    void OnRevenuePaid(const AdRevenue& revenue) override;

  private:
    RewardedVideoService& service_;
    WatchVideo& gateway_;
    Log& log_;
    bool subscribed_ = false;
    float retryIn_ = -1.0f;
    std::function<void(const AdRevenue&)> onRevenue_;
};

}  // namespace vk
