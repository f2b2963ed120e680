#pragma once

#include <string>
#include <vector>

namespace vk {

class AudioSource;

// The game's short sound effects and its music: the one-shot source, the music sources and
// the clip of each effect. A part of the GameManager.
struct GameSounds {
    AudioSource* sound = nullptr;
    std::vector<AudioSource*> allBGaudio;
    std::string click;
    std::string pickCash;
    std::string picksplash;
    std::string levelup;
    std::string thankyou;
    std::string door;
    std::string Scanning;
    std::string dropNozzle;
    std::string pickTrash;
    std::string dropTrash;
    std::string Atmfull;
    std::string Cashfull;
    std::string Nocash;

    // Plays `clip` once; false when there is no source to play it on.
    bool Play(const std::string& clip, float volume) const;
    // Every music source at this volume (0 silences the music, 1 brings it back).
    void SetMusicVolume(float volume) const;
};

}  // namespace vk
