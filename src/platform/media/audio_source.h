#pragma once

#include <memory>
#include <string>

#include "platform/core/reflect.h"
#include "platform/media/audio.h"

namespace vk {

// A sound attached to an object: its clip played (and looped) through services().audio. With
// no audio service it does nothing. Playing needs the component active and enabled, and stops
// when it is disabled, deactivated or destroyed, or its scene goes away. One-shots are fire
// and forget: they finish on their own.
//
// A loop that the sound-effects switch stopped (or never let start) starts again once sound
// effects are switched back on. `volume` and `mute` changes reach the playing sound within a
// frame.
class AudioSource : public Component {
    VK_COMPONENT(AudioSource)
  public:
    AudioSource() = default;
    ~AudioSource() override;

    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    bool isPlaying() const;
    void Play();
    void Stop();
    void PlayOneShot(const std::string& oneShotClip, float volumeScale);
    // Sets the clip and plays it.
    void PlayClip(const std::string& newClip);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<AudioSource>& t) {
        t.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("mute", &AudioSource::mute)
            .readonly("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
            .op("Play", &AudioSource::Play)
            .op("Stop", &AudioSource::Stop)
            .op("PlayOneShot", &AudioSource::PlayOneShot)
            .op("PlayClip", &AudioSource::PlayClip);
    }

  private:
    AudioSystem* Audio();
    float EffectiveVolume() const;
    bool CanPlay(const char* what);
    void StartVoice();

    // The service is remembered with its lifetime so the destructor can stop the voice
    // safely even when the scene is torn down without hooks.
    AudioSystem* audio_ = nullptr;
    std::weak_ptr<const void> audioLife_;
    VoiceId voice_ = 0;
    float sentVolume_ = 0.0f;
    bool wantLoop_ = false;
};

}  // namespace vk
