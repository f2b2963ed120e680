/*
 * Plays the sound effects and switches the music. Each effect method picks a clip and a volume for
 * PlayEffect, which checks the saved preference before it calls GameSounds. The two music methods
 * set the volume directly, without looking at that preference.
 */
#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/core/services.h"
#include "platform/store/save_store.h"

namespace vk {

// With no store to read the preference from, no effect plays.
void GameManager::PlayEffect(const std::string& clip, float volume) {
    // "SoundOnPref" 1 means the player switched sound effects off.
    if (!services().store || services().store->LoadInt("SoundOnPref") != 0) return;
    // A missing source is reported only when the effect was meant to be heard; muted effects log
    // nothing.
    if (!sounds.Play(clip, volume)) log().Warning("GameManager: no sound source for " + clip);
}

void GameManager::ClickSound() {
    PlayEffect(sounds.click, 0.5f);
}
void GameManager::pickSound() {
    PlayEffect(sounds.pickCash, 1.0f);
}
void GameManager::PickCash() {
    PlayEffect(sounds.picksplash, 1.0f);
}
void GameManager::LevelUp() {
    PlayEffect(sounds.levelup, 1.0f);
}
void GameManager::thankyouSound() {
    PlayEffect(sounds.thankyou, 1.0f);
}
void GameManager::doorSound() {
    PlayEffect(sounds.door, 1.0f);
}
void GameManager::ScanSound() {
    PlayEffect(sounds.Scanning, 0.2f);
}
void GameManager::dropSound() {
    PlayEffect(sounds.dropNozzle, 1.0f);
}
void GameManager::picktrashSound() {
    PlayEffect(sounds.pickTrash, 1.0f);
}
void GameManager::droptrashSound() {
    PlayEffect(sounds.dropTrash, 1.0f);
}
void GameManager::Atm_notify() {
    PlayEffect(sounds.Atmfull, 1.0f);
}
void GameManager::Cashfull_notify() {
    PlayEffect(sounds.Cashfull, 1.0f);
}
void GameManager::NoCash_notify() {
    PlayEffect(sounds.Nocash, 1.0f);
}
// For callers that bring their own clip; the preference still applies.
void GameManager::SoundPlay(const std::string& clip) {
    PlayEffect(clip, 1.0f);
}

void GameManager::offBGMusicSources() {
    sounds.SetMusicVolume(0.0f);
}

void GameManager::onBGMusicSources() {
    sounds.SetMusicVolume(1.0f);
}

}  // namespace vk
