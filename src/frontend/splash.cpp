/*
 * Preloads a scene behind a timed bar, then lets it activate. Awake starts the load with
 * activation held back. Each Update logs progress, advances the bar and, once it is full, calls
 * OpenPreloadedScene, which lifts the hold. The bar follows elapsed time, not load progress, and
 * hasLoaded makes the release happen once, whether Update or LoadNextScene asks for it.
 */
#include "frontend/splash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "platform/store/save_store.h"
#include "platform/ui/image.h"

namespace vk {

std::string PercentNumber(float percent) {
    if (!std::isfinite(percent)) return "0";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(percent));
    std::string s(text);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

void Splash::Awake() {
    // The window paces itself to the display; the game clock runs at normal speed.
    if (Clock* clock = services().clock) clock->SetTimeScale(1.0f);
    if (SceneManager* scenes = services().scenes) {
        asyncLoad = scenes->LoadSceneAsync(kSceneToPreload);
        if (asyncLoad) asyncLoad->allowSceneActivation = false;
    }
    if (!asyncLoad)
        log().Error("Splash: the scene \"" + std::string(kSceneToPreload) +
                    "\" cannot be preloaded");
    Invoke([this] { MarkFirstOpen(); }, kFirstOpenDelay, "FirstOpen");
    if (loadingFiller) loadingFiller->SetFillAmount(0.0f);
}

void Splash::MarkFirstOpen() {
    SaveStore* store = services().store;
    // An existing key is left alone, so the store is written and flushed only when the key is
    // absent.
    if (!store || store->Contains("FirstOpen")) return;
    store->StoreInt("FirstOpen", 1);
    store->Flush();
}

float Splash::progress() const {
    return asyncLoad ? asyncLoad->progress : 0.0f;
}

void Splash::ReportProgress() {
    // Until the load reaches kPreloaded every Update logs a line; saidReady_ then ends the
    // reporting.
    if (!asyncLoad || saidReady_) return;
    if (asyncLoad->progress < kPreloaded) {
        log().Info("Preloading " + asyncLoad->sceneName + ": " +
                   PercentNumber(asyncLoad->progress * 100.0f) + "%");
        return;
    }
    saidReady_ = true;
    log().Info(asyncLoad->sceneName + " is now preloaded and ready to activate.");
}

void Splash::Update() {
    ReportProgress();
    if (!loadingFiller) {
        // Without a bar there is nothing to wait for but the load.
        OpenPreloadedScene();
        return;
    }
    if (loadingFiller->fillAmount() < 1.0f) {
        // With the default 14 seconds, a 0.07 second frame adds 0.005. A zero or negative duration
        // fills the bar in one step instead of dividing by it.
        const float step = loadDuration > 0.0f ? deltaTime() / loadDuration : 1.0f;
        loadingFiller->SetFillAmount(std::min(1.0f, loadingFiller->fillAmount() + step));
    }
    // The fill is read again after the step, so the scene is released in the same frame that
    // completes the bar.
    if (loadingFiller->fillAmount() >= 1.0f) OpenPreloadedScene();
}

void Splash::OpenPreloadedScene() {
    if (hasLoaded || !asyncLoad) return;
    hasLoaded = true;
    // A load slower than the bar keeps the splash up and opens the scene once it is ready.
    if (asyncLoad->progress < kPreloaded) log().Warning("Scene not fully preloaded yet.");
    asyncLoad->allowSceneActivation = true;
}

void Splash::LoadNextScene() {
    OpenPreloadedScene();
}

void Splash::Reflect(TypeBuilder<Splash>& t) {
    t.field("loadingFiller", &Splash::loadingFiller)
        .field("loadDuration", &Splash::loadDuration)
        .field("hasLoaded", &Splash::hasLoaded)
        .readonly("progress", [](const Splash& s) { return s.progress(); })
        .op("OpenPreloadedScene", &Splash::OpenPreloadedScene)
        .op("LoadNextScene", &Splash::LoadNextScene);
}

}  // namespace vk
