#include "rewards/ad_load.h"

#include <algorithm>
#include <cmath>

#include "core/game_events.h"
#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"

namespace vk {

std::string LoadingPercentText(float progress) {
    const float clamped = std::clamp(progress, 0.0f, 1.0f);
    // The default rounding mode sends halves to the even neighbour.
    return std::to_string(static_cast<int>(std::nearbyint(clamped * 100.0f))) + "%";
}

void AdLoad::Awake() {
    // A newer panel takes the place of an older one, from this scene or one before it; the
    // panel survives scene changes. The scene's own reference serves its callers.
    AdLoad* older = scene().Instance<AdLoad>();
    AdLoad* kept = scene().KeptInstance<AdLoad>();
    scene().KeepNewestAcrossScenes(this);  // the kept one, if older, goes
    if (older && older != this && older != kept) scene().Destroy(older->gameObject());
    scene().RegisterInstance<AdLoad>(this, InstancePolicy::LastWins);
    // The break between a settled day and the next one.
    scene().events().Subscribe<LoadingBreakWanted>(this, [this](const LoadingBreakWanted& e) {
        if (scene().Instance<AdLoad>() == this) ShowPanel(e.resume, false);
    });
    if (loadingCanvas == &gameObject()) {
        log().Warning(
            "AdLoad: loadingCanvas is the panel's own object; hiding it stops the panel.");
    }
    if (loadingCanvas) loadingCanvas->SetActive(false);
}

void AdLoad::ShowPanel(std::function<void()> onComplete, bool SceneShift) {
    if (onComplete) pending_.push_back(std::move(onComplete));
    sceneShift_ = SceneShift;
    progress = 0.0f;
    if (loadingText) loadingText->text = "0 %";
    if (loadingCanvas) loadingCanvas->SetActive(true);
    if (completing_) {
        again_ = true;
        return;
    }
    running_.Stop();
    running_ = StartCoroutine(Run(), "ShowPanel");
}

void AdLoad::SetProgress(float value) {
    progress = std::clamp(value, 0.0f, 1.0f);
    if (loadingText) loadingText->text = LoadingPercentText(progress);
}

Routine AdLoad::Run() {
    do {
        again_ = false;
        // The phases run on a fixed timeline, so frame steps do not add up to a longer panel.
        const double fillStart = clock().time() + std::max(timeBeforeLoad, 0.0f);
        const double fillEnd = fillStart + std::max(LoadingTime, 0.0f);
        const double end = fillEnd + std::max(timeafterLoad, 0.0f);
        co_await WaitForSeconds(static_cast<float>(fillStart - clock().time()));
        while (clock().time() < fillEnd) {
            SetProgress(static_cast<float>((clock().time() - fillStart) / LoadingTime));
            co_await NextFrame();
        }
        SetProgress(1.0f);
        co_await WaitForSeconds(static_cast<float>(end - clock().time()));
        completing_ = true;
        std::vector<std::function<void()>> actions;
        actions.swap(pending_);
        for (auto& action : actions) action();
        completing_ = false;
    } while (again_);
    if (!sceneShift_ && loadingCanvas) loadingCanvas->SetActive(false);
}

void AdLoad::Reflect(TypeBuilder<AdLoad>& t) {
    t.field("timeBeforeLoad", &AdLoad::timeBeforeLoad)
        .field("LoadingTime", &AdLoad::LoadingTime)
        .field("timeafterLoad", &AdLoad::timeafterLoad)
        .field("loadingCanvas", &AdLoad::loadingCanvas)
        .field("loadingText", &AdLoad::loadingText)
        .field("progress", &AdLoad::progress)
        .readonly("IsShowing", [](const AdLoad& a) { return a.IsShowing(); })
        .op("ShowPanel", &AdLoad::ShowPanelOnly);
}

}  // namespace vk
