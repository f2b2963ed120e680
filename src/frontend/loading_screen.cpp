/*
 * Runs the loading scene: two endless coroutines cycle pictures and tips, and a third starts the
 * scene load after a delay and writes its progress until it is done. A separate component hides a
 * loading canvas as soon as its scene wakes. The components share no state; each works from its
 * own fields.
 */
#include "frontend/loading_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "rewards/ad_load.h"

namespace vk {

void LoadingScreenManager::Start() {
    // An empty list shows nothing; a list of one shows it and stays.
    if (!backgroundImages.empty()) StartCoroutine(CycleImages(), "CycleImages");
    // The two cycles run independently, so different intervals let pictures and tips drift apart.
    if (!loadingTips.empty()) StartCoroutine(CycleTips(), "CycleTips");
}

// Relies on Start's check for an empty list: the indexing and the modulo both need at least one
// entry.
Routine LoadingScreenManager::CycleImages() {
    imageIndex = 0;
    while (true) {
        if (backgroundImage) backgroundImage->sprite = backgroundImages[imageIndex];
        // The floor keeps a zero or negative interval from turning this endless loop into a rapid
        // flicker.
        co_await WaitForSeconds(std::max(imageChangeInterval, 0.05f));
        imageIndex = (imageIndex + 1) % static_cast<int>(backgroundImages.size());
    }
}

Routine LoadingScreenManager::CycleTips() {
    tipIndex = 0;
    while (true) {
        if (loadingText) loadingText->text = loadingTips[tipIndex];
        co_await WaitForSeconds(std::max(tipChangeInterval, 0.05f));
        // With three tips the index runs 0, 1, 2 and back to 0.
        tipIndex = (tipIndex + 1) % static_cast<int>(loadingTips.size());
    }
}

void LoadingScreenManager::Reflect(TypeBuilder<LoadingScreenManager>& t) {
    using L = LoadingScreenManager;
    t.field("backgroundImage", &L::backgroundImage)
        .field("loadingText", &L::loadingText)
        .field("backgroundImages", &L::backgroundImages)
        .field("loadingTips", &L::loadingTips)
        .field("imageChangeInterval", &L::imageChangeInterval)
        .field("tipChangeInterval", &L::tipChangeInterval)
        .field("imageIndex", &L::imageIndex)
        .field("tipIndex", &L::tipIndex);
}

void LoadingScript::Start() {
    StartCoroutine(Load(), "Load");
}

Routine LoadingScript::Load() {
    co_await WaitForSeconds(kStartDelay);
    SceneManager* scenes = services().scenes;
    // A missing scene manager and a refused load both end up as null, so one check covers them.
    load_ = scenes ? scenes->LoadSceneAsync(sceneToLoad) : nullptr;
    if (!load_) {
        log().Error("LoadingScript: the scene \"" + sceneToLoad + "\" cannot be loaded");
        co_return;
    }
    while (!load_->isDone) {
        // Dividing by 0.9 makes a progress of 0.45 count as half and 0.9 as the whole.
        if (loadingText) loadingText->text = LoadingPercentText(load_->progress / 0.9f);
        co_await NextFrame();
    }
}

void LoadingScript::Reflect(TypeBuilder<LoadingScript>& t) {
    t.field("sceneToLoad", &LoadingScript::sceneToLoad)
        .field("loadingText", &LoadingScript::loadingText);
}

void CheckActiveLoading::Awake() {
    // The panel of this scene, else the one that outlived an earlier scene.
    AdLoad* panel = scene().Instance<AdLoad>();
    if (!panel) panel = scene().KeptInstance<AdLoad>();
    if (!panel) return;
    // The canvas is picked in order: the field set on this component, the panel's own
    // loadingCanvas, then the panel's first child.
    GameObject* canvas = LoadingCanvas ? LoadingCanvas : panel->loadingCanvas;
    if (!canvas && !panel->transform().children().empty())
        canvas = &panel->transform().children().front()->gameObject();
    if (canvas) canvas->SetActive(false);
}

void CheckActiveLoading::Reflect(TypeBuilder<CheckActiveLoading>& t) {
    t.field("LoadingCanvas", &CheckActiveLoading::LoadingCanvas);
}

}  // namespace vk
