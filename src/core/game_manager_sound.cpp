#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/core/services.h"
#include "platform/media/audio_source.h"
#include "platform/store/save_store.h"

namespace vk {

void GameManager::PlayEffect(const std::string& clip, float volume) {
    // "SoundOnPref" 1 means the player switched sound effects off.
    if (!services().store || services().store->LoadInt("SoundOnPref") != 0) return;
    if (!sound) {
        log().Warning("GameManager: no sound source for " + clip);
        return;
    }
    sound->PlayOneShot(clip, volume);
}

void GameManager::ClickSound() {
    PlayEffect(click, 0.5f);
}
void GameManager::pickSound() {
    PlayEffect(pickCash, 1.0f);
}
void GameManager::PickCash() {
    PlayEffect(picksplash, 1.0f);
}
void GameManager::LevelUp() {
    PlayEffect(levelup, 1.0f);
}
void GameManager::thankyouSound() {
    PlayEffect(thankyou, 1.0f);
}
void GameManager::doorSound() {
    PlayEffect(door, 1.0f);
}
void GameManager::ScanSound() {
    PlayEffect(Scanning, 0.2f);
}
void GameManager::dropSound() {
    PlayEffect(dropNozzle, 1.0f);
}
void GameManager::picktrashSound() {
    PlayEffect(pickTrash, 1.0f);
}
void GameManager::droptrashSound() {
    PlayEffect(dropTrash, 1.0f);
}
void GameManager::Atm_notify() {
    PlayEffect(Atmfull, 1.0f);
}
void GameManager::Cashfull_notify() {
    PlayEffect(Cashfull, 1.0f);
}
void GameManager::NoCash_notify() {
    PlayEffect(Nocash, 1.0f);
}
void GameManager::SoundPlay(const std::string& clip) {
    PlayEffect(clip, 1.0f);
}

void GameManager::offBGMusicSources() {
    for (AudioSource* s : allBGaudio) {
        if (s) s->volume = 0.0f;
    }
}

void GameManager::onBGMusicSources() {
    for (AudioSource* s : allBGaudio) {
        if (s) s->volume = 1.0f;
    }
}

}  // namespace vk
