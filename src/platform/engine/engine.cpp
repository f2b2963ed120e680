#include "platform/engine/engine.h"

#include "platform/core/app_events.h"
#include "platform/ui/ui_layout.h"

namespace vk {

Engine::Engine(EngineConfig config, SaveStore& store, AnalyticsSink& analytics,
               RewardedVideoService& video)
    : config_(config),
      audio_(&clock_, &log_),
      store_(store),
      analytics_(analytics),
      ads_(video, watchVideo_, log_, config.typeAdsUse),
      scenes_(*this) {
    services_.log = &log_;
    services_.clock = &clock_;
    services_.store = &store_;
    services_.analytics = &analytics_;
    services_.video = &watchVideo_;
    services_.audio = &audio_;
    services_.input = &input_;
    services_.scenes = &scenes_;
    services_.keptInstances = &scenes_.keptInstances();
    services_.crowdStepFrames = config_.crowdStepFrames;
    services_.crowdThreads = config_.crowdThreads;
    services_.requestQuit = [this] { Quit(); };
    // Touches over a widget are the interface's, not the world's: game code asks the input.
    input_.SetUiHitTest([this](float x, float y) {
        Scene* s = scene();
        return s && HitTestUI(*s, x, y, input_.screenWidth(), input_.screenHeight()) != nullptr;
    });
    storeErrors_ =
        store_.AttachErrorListener([this](const std::string& message) { log_.Error(message); });
    // After a granted reward, the advert break timers start over, in the scene on screen and
    // in what outlives scenes (the advert clock).
    watchVideo_.SetAfterReward([this] {
        if (Scene* s = scene()) {
            s->events().Publish(RewardedVideoFinished{});
            // The old break, not built yet, is reached by its name from the scene's data.
            if (const TypeInfo* type = TypeRegistry::Get().Find("TimerAd_ForcedAd_old");
                type && type->FindOp("ResetTimer")) {
                for (Component* c : s->FindComponentsOfKind(*type)) c->CallOperation("ResetTimer");
            }
        }
        for (Scene* kept : scenes_.keptScenes()) kept->events().Publish(RewardedVideoFinished{});
    });
}

Engine::~Engine() {
    scenes_.UnloadAll();
    store_.Flush();
}

void Engine::Step(float unscaledDt) {
    StartServices();
    if (paused_) {
        clock_.AdvanceStill(unscaledDt);
    } else {
        clock_.Advance(unscaledDt);
    }
    input_.BeginFrame();
    // The video runs on real time, in the background as in front.
    ads_.Update(unscaledDt);
    if (ads_.service().IsShowing() != videoShowing_) {
        videoShowing_ = !videoShowing_;
        UpdateBackground();
    }
    if (paused_) return;
    scenes_.Update();
    if (Scene* s = scenes_.active()) s->Frame();
    scenes_.FrameKept();
}

void Engine::StartServices() {
    // Not in the constructor: the owner attaches its log sinks first, and the service may
    // answer (and log) at once.
    if (adsStarted_) return;
    adsStarted_ = true;
    ads_.Initialize();
}

void Engine::StepReal(float realDt) {
    Step(realDt > Clock::kMaxRealStep ? Clock::kMaxRealStep : (realDt < 0.0f ? 0.0f : realDt));
}

void Engine::RunFor(float seconds) {
    const auto frames = static_cast<long>(seconds / Clock::kFixedStep + 0.5f);
    for (long i = 0; i < frames && !quitRequested_; ++i) StepFixed();
}

void Engine::OnApplicationPause(bool paused) {
    appPaused_ = paused;
    UpdateBackground();
    // Every pause flushes, even one that finds the game already in the background.
    if (paused) store_.Flush();
}

void Engine::UpdateBackground() {
    const bool background = appPaused_ || videoShowing_;
    if (background == paused_) return;
    paused_ = background;
    if (paused_ && !appPaused_) store_.Flush();
    if (Scene* s = scenes_.active()) s->events().Publish(AppBackgroundChanged{paused_});
}

void Engine::Quit() {
    quitRequested_ = true;
    store_.Flush();
}

}  // namespace vk
