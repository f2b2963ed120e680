/*
 * Runs the settings panel: the music and sound switches, the camera sensitivity slider, and the
 * showing and hiding of the panel itself. Start reads the saved values and applies them to the
 * buttons, the audio system and the camera; after that, each switch stores its choice, updates its
 * button pair and tells the audio system. The music switch and the click sound share
 * BackgroundMusic, so the order of steps in a handler decides whether its click is heard.
 */
#include "frontend/setting_music.h"

#include <algorithm>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "frontend/music_on.h"
#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/media/audio.h"
#include "platform/media/audio_source.h"
#include "platform/store/save_store.h"
#include "platform/ui/slider.h"
#include "player/rpg_camera.h"

namespace vk {

namespace {

// The saved values are inverted: 0 is on and anything else is off, so a missing key or a missing
// store counts as on.
bool PrefOn(const SaveStore* store, const char* key) {
    return !store || store->LoadInt(key, 0) == 0;
}

}  // namespace

void SettingMusic::Awake() {
    scene().RegisterInstance<SettingMusic>(this, InstancePolicy::FirstStays);
    scene().events().Subscribe<SettingsPanelWanted>(this, [this](const SettingsPanelWanted& e) {
        // Further copies subscribe too, but only the registered one answers.
        if (scene().Instance<SettingMusic>() != this) return;
        const bool shown = ShowPanel(e.shown);
        // The result is merged into the flag, so a panel reported by an earlier subscriber still
        // counts. The sender may leave found null.
        if (e.found) *e.found = *e.found || shown;
    });
    if (sensitivitySlider)
        sensitivitySlider->onValueChanged.AddListener([this](float) { UpdateSensitivity(); });
}

void SettingMusic::Start() {
    if (MusicOn* music = scene().KeptInstance<MusicOn>()) {
        // The kept player replaces whatever the field held before.
        BackgroundMusic = music;
        // One loop at a time: the scene's own music gives way to the one that carries on.
        if (auto* game = scene().Instance<GameManager>()) {
            for (AudioSource* source : game->sounds.allBGaudio)
                if (source) source->SetEnabled(false);
        }
    }
    const SaveStore* store = services().store;
    const bool musicOn = PrefOn(store, "MusicOnPref");
    const bool soundOn = PrefOn(store, "SoundOnPref");
    ShowPair(MusicButtons, musicOn);
    ShowPair(SoundButtons, soundOn);
    if (!musicOn) SetMusicSource(false);
    // What the buttons show is what the speakers do.
    if (AudioSystem* audio = services().audio) {
        audio->SetMusicEnabled(musicOn);
        audio->SetSfxEnabled(soundOn);
    }
    const float saved = RPGCamera::SavedSensitivity(*this);
    const float span = maxSensitivity - minSensitivity;
    // Turns the saved sensitivity into a position from 0 to 1: with limits 2 and 10, a saved 4
    // gives 0.25. Equal or reversed limits give 0, which avoids a division by zero.
    const float t = span > 0.0f ? std::clamp((saved - minSensitivity) / span, 0.0f, 1.0f) : 0.0f;
    if (sensitivitySlider) {
        // Set without notifying, because the listener would already call UpdateSensitivity; the
        // call below does that once.
        sensitivitySlider->SetValueWithoutNotify(
            sensitivitySlider->minValue +
            t * (sensitivitySlider->maxValue - sensitivitySlider->minValue));
    }
    UpdateSensitivity();
}

// The order in the list matters: the first object shows while the setting is off, the second while
// it is on. Short lists and null entries are skipped.
void SettingMusic::ShowPair(const std::vector<GameObject*>& pair, bool on) {
    if (pair.size() > 0 && pair[0]) pair[0]->SetActive(!on);
    if (pair.size() > 1 && pair[1]) pair[1]->SetActive(on);
}

void SettingMusic::StorePref(const char* key, int value) {
    if (SaveStore* store = services().store) {
        store->StoreInt(key, value);
        // Flushed at once, so the choice does not wait for a later save.
        store->Flush();
    }
}

void SettingMusic::SetMusicSource(bool on) {
    // The player's OnEnable and OnDisable start and stop the track; the audio system's own music
    // switch is set along with it.
    if (BackgroundMusic) BackgroundMusic->SetEnabled(on);
    if (AudioSystem* audio = services().audio) audio->SetMusicEnabled(on);
}

void SettingMusic::UpdateSensitivity() {
    const float t = sensitivitySlider ? sensitivitySlider->normalizedValue() : 0.5f;
    // The reverse of the mapping in Start: a slider at 0.25 with limits 2 and 10 gives 2 + 0.25 *
    // 8 = 4.
    CurrentSensitivity = minSensitivity + t * (maxSensitivity - minSensitivity);
    if (auto* camera = scene().Instance<RPGCamera>()) camera->xSpeed = CurrentSensitivity;
    if (SaveStore* store = services().store) {
        store->StoreFloat(SensitivityKey, CurrentSensitivity);
        store->Flush();
    }
}

void SettingMusic::OffMusic() {
    // The click has to come first, while the music player it sounds through is still enabled.
    ButtonClickSound();
    StorePref("MusicOnPref", 1);
    ShowPair(MusicButtons, false);
    SetMusicSource(false);
}

void SettingMusic::OnMusic() {
    ButtonClickSound();
    SetMusicSource(true);
    StorePref("MusicOnPref", 0);
    ShowPair(MusicButtons, true);
}

void SettingMusic::OffSoundEffect() {
    // Played before the setting is stored, since ButtonClickSound reads that setting and would
    // stay silent afterwards.
    ButtonClickSound();
    StorePref("SoundOnPref", 1);
    ShowPair(SoundButtons, false);
    if (auto* game = scene().Instance<GameManager>()) game->offBGMusicSources();
    if (AudioSystem* audio = services().audio) audio->SetSfxEnabled(false);
}

void SettingMusic::OnSoundEffect() {
    StorePref("SoundOnPref", 0);
    ShowPair(SoundButtons, true);
    if (AudioSystem* audio = services().audio) audio->SetSfxEnabled(true);
    // Here the click comes last, when the stored setting and the effects are on again and no
    // longer hold it back.
    ButtonClickSound();
    if (auto* game = scene().Instance<GameManager>()) game->onBGMusicSources();
}

void SettingMusic::ButtonClickSound() {
    // The click rides on the music player: with music off it is silent.
    if (!PrefOn(services().store, "SoundOnPref")) return;
    if (!BackgroundMusic || !BackgroundMusic->isActiveAndEnabled()) return;
    BackgroundMusic->PlayOneShot(ButonClick, 0.5f);
}

void SettingMusic::ok() {
    ButtonClickSound();
    // Opened from the game's pause popup, the game stays paused until that popup resumes it.
    auto* game = scene().Instance<GameManager>();
    const bool paused = game && game->panels.pausePopup && game->panels.pausePopup->activeSelf();
    // With no GameManager or no pause popup nothing counts as paused, so the time scale goes back
    // to 1.
    if (Clock* clock = services().clock; clock && !paused) clock->SetTimeScale(1.0f);
    ShowPanel(false);
}

// Sets the mark once: a later call finds 1 and leaves it alone. Unlike StorePref it does not
// flush.
void SettingMusic::Firsttime() {
    SaveStore* store = services().store;
    if (store && store->LoadInt("onstartsoundvalue", 0) == 0)
        store->StoreInt("onstartsoundvalue", 1);
}

// The result says whether there was a panel to switch, not whether it is now visible; the event
// handler passes it on to the sender.
bool SettingMusic::ShowPanel(bool shown) {
    if (!setting) return false;
    setting->SetActive(shown);
    return true;
}

void SettingMusic::Reflect(TypeBuilder<SettingMusic>& t) {
    using S = SettingMusic;
    // CurrentSensitivity is reflected as a plain field, but UpdateSensitivity computes it anew
    // from the slider, so a value written from outside lasts only until the next update.
    t.field("SoundButtons", &S::SoundButtons)
        .field("MusicButtons", &S::MusicButtons)
        .field("setting", &S::setting)
        .field("ButonClick", &S::ButonClick)
        .field("BackgroundMusic", &S::BackgroundMusic)
        .field("sensitivitySlider", &S::sensitivitySlider)
        .field("minSensitivity", &S::minSensitivity)
        .field("maxSensitivity", &S::maxSensitivity)
        .field("CurrentSensitivity", &S::CurrentSensitivity)
        .readonly("SensitivityKey", [](const S&) { return std::string(SensitivityKey); })
        .op("OffMusic", &S::OffMusic)
        .op("OnMusic", &S::OnMusic)
        .op("OffSoundEffect", &S::OffSoundEffect)
        .op("OnSoundEffect", &S::OnSoundEffect)
        .op("ok", &S::ok)
        .op("Firsttime", &S::Firsttime)
        .op("UpdateSensitivity", &S::UpdateSensitivity)
        .op("ButtonClickSound", &S::ButtonClickSound);
}

}  // namespace vk
