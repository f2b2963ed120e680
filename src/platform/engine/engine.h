#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/analytics.h"
#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "platform/media/audio.h"
#include "platform/store/save_store.h"
#include "platform/video/ad_mediation_controller.h"
#include "platform/video/rewarded_video_service.h"
#include "platform/video/watch_video.h"

namespace vk {

struct EngineConfig {
    std::uint64_t seed = 1;
    TypeAdsUse typeAdsUse = TypeAdsUse::Reward;
    // See Services::crowdStepFrames; the window never changes it.
    int crowdStepFrames = 1;
    // See Services::crowdThreads.
    int crowdThreads = 1;
};

// Owns the services that outlive scenes (clock, input, audio, the store, the advert controller)
// and steps frames. The window client and the simulator each make one.
class Engine {
  public:
    Engine(EngineConfig config, SaveStore& store, AnalyticsSink& analytics,
           RewardedVideoService& video);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    Clock& clock() { return clock_; }
    Input& input() { return input_; }
    AudioSystem& audio() { return audio_; }
    SaveStore& store() { return store_; }
    AnalyticsSink& analytics() { return analytics_; }
    WatchVideo& watchVideo() { return watchVideo_; }
    AdMediationController& ads() { return ads_; }
    SceneManager& scenes() { return scenes_; }
    const Services& services() const { return services_; }
    const EngineConfig& config() const { return config_; }
    Scene* scene() { return scenes_.active(); }

    // The desktop's page opener (store links); scenes loaded afterwards reach it.
    void SetPageOpener(std::function<void(const std::string&)> open) {
        services_.openPage = std::move(open);
    }

    // Starts the advert service; the first scene load or frame does it if the owner did not.
    void StartServices();

    // One frame of `unscaledDt` real seconds.
    void Step(float unscaledDt);
    void StepFixed() { Step(Clock::kFixedStep); }
    // Real frame time, clamped so a stall does not jump the game.
    void StepReal(float realDt);
    // Fixed frames until `seconds` of real time have passed.
    void RunFor(float seconds);

    // The app going to the background (or back): the store is flushed on pause. The engine
    // also goes to the background by itself while the video service shows a video over the
    // game. In the background the scene does not run and game time stands still.
    void OnApplicationPause(bool paused);
    // Normal exit: flushes the store. Game code asks for it; the program's loop ends.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    bool paused() const { return paused_; }
    bool inBackground() const { return paused_; }

  private:
    EngineConfig config_;
    Log log_;
    Clock clock_;
    Input input_;
    AudioSystem audio_;
    SaveStore& store_;
    // The store reports to log_ through this; declared after log_ so it goes first.
    SaveStore::ErrorListener storeErrors_;
    AnalyticsSink& analytics_;
    WatchVideo watchVideo_;
    AdMediationController ads_;
    Services services_;
    SceneManager scenes_;
    bool quitRequested_ = false;
    bool adsStarted_ = false;
    // Sets paused_ from its two causes and tells the scene when it changed.
    void UpdateBackground();

    bool paused_ = false;
    bool appPaused_ = false;     // what the platform said
    bool videoShowing_ = false;  // a video covers the game
};

}  // namespace vk
