#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/saved_numbers.h"
#include "core/store_page.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/text.h"

namespace vk {

void GameManager::Pause() {
    ClickSound();
    if (scene().events().SubscriberCount<LoadingBreakWanted>() == 0) {
        ShowPausePopup();
        return;
    }
    // The loading panel runs first; the popup follows when it calls back. The panel may
    // outlive this component, so look the manager up again then.
    Scene* s = &scene();
    scene().events().Publish(LoadingBreakWanted{[s] {
        if (auto* gm = s->Instance<GameManager>()) gm->ShowPausePopup();
    }});
}

void GameManager::ShowPausePopup() {
    if (!panels.pausePopup) {
        // Without the popup there would be no way to resume.
        log().Warning("GameManager: no pause popup; the game keeps running");
        return;
    }
    panels.pausePopup->SetActive(true);
    SetTimeScale(0.0f);
}

void GameManager::Resume() {
    SetTimeScale(1.0f);
    Show(panels.pausePopup, false);
    ClickSound();
}

void GameManager::Restart() {
    SetTimeScale(1.0f);
    ClickSound();
    // In the background: the scene must not be torn down under the frame that asked.
    if (!services().scenes || !services().scenes->LoadSceneAsync("MainScene"))
        log().Error("GameManager: the scene \"MainScene\" cannot be loaded");
}

void GameManager::MainMenue() {
    SetTimeScale(1.0f);
    ClickSound();
    if (!services().scenes || !services().scenes->LoadSceneAsync("MainMenu"))
        log().Error("GameManager: the scene \"MainMenu\" cannot be loaded");
}

void GameManager::Setting() {
    ClickSound();
    bool found = false;
    scene().events().Publish(SettingsPanelWanted{true, &found});
    if (!found) {
        log().Warning("GameManager: no settings panel; the game keeps running");
        return;
    }
    SetTimeScale(0.0f);
}

void GameManager::settingOFF() {
    SetTimeScale(1.0f);
    scene().events().Publish(SettingsPanelWanted{false, nullptr});
}

void GameManager::Rateus() {
    OpenStorePage(RateusAddress);
}
void GameManager::moregames() {
    OpenStorePage(moregamesAddress);
}

void GameManager::OpenStorePage(const std::string& address) {
    vk::OpenStorePage(*this, address);
}

void GameManager::openShop() {
    ClickSound();
    Show(panels.shop, true);
}

void GameManager::closeShop() {
    ClickSound();
    Show(panels.shop, false);
}

void GameManager::Closecongrats() {
    ClickSound();
    Show(panels.Congratulation, false);
}

void GameManager::VideoNotAvailibleClose() {
    Show(panels.VideoNotAvailible, false);
}

void GameManager::Textupdate() {
    notices.ClearNotice();
}

void GameManager::Textupdate2() {
    ShowNotice("Pick Up Cash", 0.0f);
}

void GameManager::stocknot() {
    ShowNotice("Check Stocks Everyday", 3.0f);
}

void GameManager::ShowNotice(const std::string& message, float seconds) {
    notices.ShowNotice(message);
    if (seconds > 0.0f) Invoke("Textupdate", seconds);
}

void GameManager::SetTask(const std::string& task) {
    notices.SetTask(task);
}

void GameManager::VideoCounter() {
    videoCounter = GrowCounter(scene(), videoCounter, 1, "videoCounter");
    if (panels.videoCountertxt) panels.videoCountertxt->text = std::to_string(videoCounter);
}

void GameManager::Disable_Layoutbutons() {
    for (GameObject* b : panels.Layoutbtns) Show(b, false);
}

void GameManager::Enable_Layoutbutons() {
    for (GameObject* b : panels.Layoutbtns) Show(b, true);
}

void GameManager::HideControls() {
    Show(TouchControls, false);
}

void GameManager::ShowControls() {}

void GameManager::Swipeoff() {
    Show(StartTutorial, false);
    // A first swipe can come from the camera turning to a desk; a seated player gets the
    // stick back when leaving the desk, not under the terminal.
    if (!InSitState) Show(Joystick, true);
}

}  // namespace vk
