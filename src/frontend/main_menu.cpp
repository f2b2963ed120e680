/*
 * Drives the main menu: button handlers play the click and then show or hide panels, open store
 * pages, start the loading scene or ask the program to quit. The exit and settings buttons go
 * through AfterLoadingPanel, which puts the loading break, where there is one, before the panel
 * opens. Start fills the counter texts and settles which sound source the clicks use, and Update
 * turns the back key into the exit question.
 */
#include "frontend/main_menu.h"

#include <string>

#include "core/game_events.h"
#include "core/saved_numbers.h"
#include "core/store_page.h"
#include "frontend/setting_music.h"
#include "platform/base/log.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "platform/media/audio_source.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"
#include "rewards/ad_load.h"

namespace vk {

namespace {

// Panels are optional: a missing one is skipped.
void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// Tests the whole hierarchy, so a panel that is active itself but sits under a hidden parent
// counts as not shown.
bool Shown(const GameObject* o) {
    return o && o->activeInHierarchy();
}

}  // namespace

void MainMenu::Start() {
    WatchCount1500 = LoadSavedInt(*this, "WatchCount1500", WatchCount1500);
    WatchCount2500 = LoadSavedInt(*this, "WatchCount2500", WatchCount2500);
    if (text1500) text1500->text = std::to_string(WatchCount1500);
    if (text2500) text2500->text = std::to_string(WatchCount2500);
    // A source on the menu's own object wins over the one set in the field, which remains the
    // fallback.
    if (AudioSource* own = GetComponent<AudioSource>()) audioSource = own;
}

// Looked up on each call, because the panel belongs to SettingMusic; null when the scene has no
// such component or it has no panel.
GameObject* MainMenu::SettingsPanel() const {
    auto* settings = scene().Instance<SettingMusic>();
    return settings ? settings->setting : nullptr;
}

void MainMenu::Update() {
    const Input* input = services().input;
    if (!input || !input->GetButtonDown(kBackButton)) return;
    // While one of these panels is open the back key does nothing here, so the exit question does
    // not open on top of it.
    if (Shown(dailyReward) || Shown(exitPanel) || Shown(SettingsPanel())) return;
    ClickSound();
    ExitOpen();
}

void MainMenu::ClickSound() {
    const SaveStore* store = services().store;
    // A nonzero value means sound is off; with no store or no saved value the click plays.
    if (store && store->LoadInt("SoundOnPref", 0) != 0) return;
    if (audioSource) {
        audioSource->PlayOneShot(click, 0.5f);
    } else {
        log().Warning("MainMenu: no sound source for " + click);
    }
}

// Hands the action to the first taker found: a LoadingBreakWanted subscriber, the kept panel, or a
// direct call. The subscribers are counted first because an event nobody hears would lose the
// action. The first two ways move the action out, so each has to return before the next is tried.
void MainMenu::AfterLoadingPanel(std::function<void()> then) {
    if (scene().events().SubscriberCount<LoadingBreakWanted>() != 0) {
        scene().events().Publish(LoadingBreakWanted{std::move(then)});
        return;
    }
    // The panel the bank made outlives it and serves the menu too.
    if (AdLoad* panel = scene().KeptInstance<AdLoad>()) {
        panel->ShowPanel(std::move(then), false);
        return;
    }
    // With no loading panel at all the action runs at once.
    then();
}

void MainMenu::ExitOpen() {
    ClickSound();
    AfterLoadingPanel([this] { Show(exitPanel, true); });
}

void MainMenu::ExitNot() {
    ClickSound();
    Show(exitPanel, false);
}

void MainMenu::Exit() {
    ClickSound();
    // The quit flushes the save before the program's loop ends.
    if (services().requestQuit) {
        services().requestQuit();
    } else {
        log().Warning("MainMenu: nothing to quit");
    }
}

void MainMenu::Play() {
    ClickSound();
    // The menu is hidden only after the load has been accepted, so a refused load leaves the
    // player with a working menu.
    if (!services().scenes || !services().scenes->LoadSceneAsync("Loading")) {
        log().Error("MainMenu: the scene \"Loading\" cannot be loaded");
        return;
    }
    Show(mainCanvas, false);
}

void MainMenu::Setting() {
    ClickSound();
    AfterLoadingPanel([this] {
        // The panel is looked up when the action runs, after any break, not when the button is
        // pressed.
        if (GameObject* panel = SettingsPanel()) {
            panel->SetActive(true);
        } else {
            log().Warning("MainMenu: no settings panel");
        }
    });
}

// Hides the panel directly, without the click and the time-scale reset that SettingMusic::ok
// brings.
void MainMenu::SettingOff() {
    Show(SettingsPanel(), false);
}

void MainMenu::menuOn() {
    Show(MainMenuPanel, true);
}

void MainMenu::More_Games() {
    ClickSound();
    OpenStorePage(*this, moreGamesAddress);
}

void MainMenu::Rate_us() {
    ClickSound();
    OpenStorePage(*this, rateUsAddress);
}

void MainMenu::Closecongrats() {
    ClickSound();
    Show(Congratulation, false);
    // Showing the menu panel again works whether or not it was hidden when the message opened.
    Show(MainMenuPanel, true);
}

void MainMenu::ClosenotAvail() {
    ClickSound();
    Show(VideoNotAvailible, false);
    Show(MainMenuPanel, true);
}

// Opens at once, with no loading break in between, unlike the exit and settings panels.
void MainMenu::DailyRewardOpen() {
    ClickSound();
    Show(dailyReward, true);
}

void MainMenu::DailyRewardClose() {
    ClickSound();
    Show(dailyReward, false);
}

// Leaves MainMenuPanel as it is, so closing the shop has nothing to restore.
void MainMenu::ShopRewardsOpen() {
    ClickSound();
    Show(shopRewards, true);
}

void MainMenu::ShopRewardsClose() {
    ClickSound();
    Show(shopRewards, false);
}

void MainMenu::Reflect(TypeBuilder<MainMenu>& t) {
    using M = MainMenu;
    // The reflected names are separate strings, so renaming a member in the code leaves the name
    // seen from outside unchanged.
    t.field("mainCanvas", &M::mainCanvas)
        .field("exitPanel", &M::exitPanel)
        .field("MainMenuPanel", &M::MainMenuPanel)
        .field("dailyReward", &M::dailyReward)
        .field("VideoNotAvailible", &M::VideoNotAvailible)
        .field("Congratulation", &M::Congratulation)
        .field("shopRewards", &M::shopRewards)
        .field("Congratulationtext", &M::Congratulationtext)
        .field("text1500", &M::text1500)
        .field("text2500", &M::text2500)
        .field("click", &M::click)
        .field("BGmusic", &M::BGmusic)
        .field("audioSource", &M::audioSource)
        .field("WatchCount1500", &M::WatchCount1500)
        .field("WatchCount2500", &M::WatchCount2500)
        .field("moreGamesAddress", &M::moreGamesAddress)
        .field("rateUsAddress", &M::rateUsAddress)
        .op("Play", &M::Play)
        .op("Setting", &M::Setting)
        .op("SettingOff", &M::SettingOff)
        .op("menuOn", &M::menuOn)
        .op("Exit", &M::Exit)
        .op("ExitOpen", &M::ExitOpen)
        .op("ExitNot", &M::ExitNot)
        .op("More_Games", &M::More_Games)
        .op("Rate_us", &M::Rate_us)
        .op("Closecongrats", &M::Closecongrats)
        .op("ClosenotAvail", &M::ClosenotAvail)
        .op("ClickSound", &M::ClickSound)
        .op("DailyRewardOpen", &M::DailyRewardOpen)
        .op("DailyRewardClose", &M::DailyRewardClose)
        .op("ShopRewardsOpen", &M::ShopRewardsOpen)
        .op("ShopRewardsClose", &M::ShopRewardsClose);
}

}  // namespace vk
