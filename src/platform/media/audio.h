#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/space.h"

namespace vk {

class Clock;
class GameObject;
class Log;

enum class AudioKind { OneShot, Music, Loop };

std::string_view AudioKindName(AudioKind kind);

// One sound the client is asked to play. Each played request gets its own voice, which the
// output can stop or change the volume of later.
using VoiceId = std::uint64_t;

struct AudioRequest {
    std::string clip;
    float volume = 1.0f;
    AudioKind kind = AudioKind::OneShot;
    std::int64_t frame = 0;
    // Its master switch was off: recorded so tests can see it, never sent to the output.
    bool skipped = false;
    VoiceId voice = 0;               // 0 when skipped
    std::uint64_t sourceObject = 0;  // the playing object's id, 0 for none
    bool positional = false;         // position is where the source object stood
    Vec3 position = Vec3(0.0f);
};

// Where sound really goes: the desktop client implements this with OpenAL. Headless runs
// have none and only record.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual void Play(const AudioRequest& request) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
};

// The engine's audio service: components ask it for sound, it records every request and hands
// the ones their switch allows to the output. Volumes are 0..1 (a NaN counts as 0).
//
// Voices end when stopped or, for clips that do not loop, once the clip's length has passed
// in real (unscaled) time; the client tells the lengths of the clips it made, an unknown clip
// counts as kUnknownClipLength long. Without a clock time stands still and clips never end.
class AudioSystem {
  public:
    static constexpr std::size_t kRecordKeep = 4096;
    static constexpr float kUnknownClipLength = 1.0f;

    explicit AudioSystem(const Clock* clock = nullptr, Log* log = nullptr);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The owner may hand the clock and log over after construction.
    void SetClock(const Clock* clock) { clock_ = clock; }
    void SetLog(Log* log) { log_ = log; }
    void SetOutput(AudioOutput* output) { output_ = output; }
    void SetClipLength(const std::string& clip, float seconds);

    // Sound effects. An empty clip name is refused (0) with a warning.
    VoiceId PlayOneShot(const std::string& clip, float volume = 1.0f,
                        const GameObject* source = nullptr);
    // What an AudioSource plays: a Loop request when looping, else a OneShot.
    VoiceId PlayVoice(const std::string& clip, float volume, bool loop, const GameObject* source);
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    bool IsPlaying(VoiceId voice) const;

    // One music track at a time; a new one replaces the old. The track asked for is kept
    // while music is switched off and starts when it is switched on again.
    VoiceId PlayMusic(const std::string& clip, float volume = 1.0f, bool loop = true);
    void StopMusic();
    void SetMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    const std::string& musicClip() const { return musicClip_; }
    bool IsMusicPlaying() const { return musicVoice_ != 0 && IsPlaying(musicVoice_); }

    // Master switches (the settings menu). Switching sound effects off stops the ones
    // playing; switching music off stops the track but keeps it for when it comes back.
    bool sfxEnabled() const { return sfxEnabled_; }
    void SetSfxEnabled(bool on);
    bool musicEnabled() const { return musicEnabled_; }
    void SetMusicEnabled(bool on);

    // The record, oldest first: at least the latest kRecordKeep requests.
    const std::vector<AudioRequest>& requests() const { return record_; }
    // Played, not skipped, since the last Clear.
    bool HasPlayed(std::string_view clip) const;
    std::size_t PlayCount(std::string_view clip) const;
    void Clear() { record_.clear(); }

    // Expires with the service; components that remember the service check it before use.
    std::weak_ptr<const void> lifetime() const { return life_; }

  private:
    struct Voice {
        double endsAt = 0.0;
        bool loop = false;
        bool music = false;
    };

    AudioRequest MakeRequest(const std::string& clip, float volume, AudioKind kind,
                             const GameObject* source) const;
    bool Refuse(const std::string& clip) const;
    // Records the request; plays it as a new voice when its switch allows.
    VoiceId Start(AudioRequest request, bool allowed, bool loop, bool music);
    void Halt(VoiceId voice);
    void StartMusic();
    void Record(AudioRequest request);
    void Prune();
    double Now() const;
    float ClipLength(const std::string& clip) const;

    const Clock* clock_;
    Log* log_;
    AudioOutput* output_ = nullptr;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    std::vector<AudioRequest> record_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<std::string, float> clipLengths_;
    // Ended voices are forgotten once this many are remembered.
    static constexpr std::size_t kVoicesBeforePrune = 64;
    std::size_t pruneAt_ = kVoicesBeforePrune;
    VoiceId nextVoice_ = 1;
    bool sfxEnabled_ = true;
    bool musicEnabled_ = true;
    std::string musicClip_;
    float musicVolume_ = 1.0f;
    bool musicLoop_ = true;
    bool musicWanted_ = false;
    VoiceId musicVoice_ = 0;
};

}  // namespace vk
