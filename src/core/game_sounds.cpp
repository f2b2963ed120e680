/*
 * Plays clips on the one-shot source and sets one volume on the music sources, skipping null ones.
 */
#include "core/game_sounds.h"

#include "platform/media/audio_source.h"

namespace vk {

bool GameSounds::Play(const std::string& clip, float volume) const {
    if (!sound) return false;
    sound->PlayOneShot(clip, volume);
    return true;
}

void GameSounds::SetMusicVolume(float volume) const {
    for (AudioSource* s : allBGaudio) {
        if (s) s->volume = volume;
    }
}

}  // namespace vk
