/*
 * Turns requests for sound into numbered voices and keeps a bounded record of them. The play calls
 * turn away an empty clip name, build an AudioRequest and end in Start, which records it and, if
 * its master switch is on, opens a voice and passes the request to the output. The output reports
 * nothing back: whether a voice still plays is worked out from the clock and the clip's length.
 * Music shares the voice table with the effects, but the wanted track is also remembered apart
 * from its voice, so it can be started afresh.
 */
#include "platform/media/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"

namespace vk {

namespace {

float Volume01(float v) {
    // NaN is caught first, because std::clamp would hand it back unchanged.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

std::string_view AudioKindName(AudioKind kind) {
    switch (kind) {
        case AudioKind::OneShot:
            return "OneShot";
        case AudioKind::Music:
            return "Music";
        case AudioKind::Loop:
            return "Loop";
    }
    return "OneShot";
}

AudioSystem::AudioSystem(const Clock* clock, Log* log) : clock_(clock), log_(log) {}

void AudioSystem::SetClipLength(const std::string& clip, float seconds) {
    if (std::isnan(seconds) || seconds < 0.0f) seconds = 0.0f;
    clipLengths_[clip] = seconds;
}

double AudioSystem::Now() const {
    return clock_ ? clock_->unscaledTime() : 0.0;
}

float AudioSystem::ClipLength(const std::string& clip) const {
    auto it = clipLengths_.find(clip);
    return it == clipLengths_.end() ? kUnknownClipLength : it->second;
}

AudioRequest AudioSystem::MakeRequest(const std::string& clip, float volume, AudioKind kind,
                                      const GameObject* source) const {
    AudioRequest r;
    r.clip = clip;
    r.volume = Volume01(volume);
    r.kind = kind;
    r.frame = clock_ ? clock_->frameCount() : 0;
    if (source) {
        r.sourceObject = source->id();
        r.positional = true;
        r.position = source->transform().position();
    }
    return r;
}

bool AudioSystem::Refuse(const std::string& clip) const {
    if (!clip.empty()) return false;
    if (log_) log_->Warning("Audio request with no clip name ignored.");
    return true;
}

VoiceId AudioSystem::Start(AudioRequest request, bool allowed, bool loop, bool music) {
    // A request held back by its switch is still recorded, but it uses up no voice number.
    if (!allowed) {
        request.skipped = true;
        Record(request);
        return 0;
    }
    Prune();
    request.voice = nextVoice_++;
    // The end is fixed here, so a later SetClipLength does not move it: a 2.5 second clip started
    // at 10.0 ends at 12.5.
    voices_[request.voice] = Voice{Now() + ClipLength(request.clip), loop, music};
    Record(request);
    // Record trims from the front only, so the last entry is still this request, now with its
    // voice number.
    if (output_) output_->Play(record_.back());
    return request.voice;
}

void AudioSystem::Record(AudioRequest request) {
    record_.push_back(std::move(request));
    // Trim in batches so the record stays cheap to append to.
    if (record_.size() > kRecordKeep + kRecordKeep / 4) {
        // The 5121st entry sets this off and the oldest 1025 go, leaving 4096.
        record_.erase(record_.begin(), record_.end() - static_cast<std::ptrdiff_t>(kRecordKeep));
    }
}

void AudioSystem::Prune() {
    // The bar doubles with what is still playing, so a burst of one-shots costs a rescan
    // now and then, not one per request.
    if (voices_.size() < pruneAt_) return;
    std::erase_if(voices_, [this](const auto& entry) { return !IsPlaying(entry.first); });
    // With 50 voices still playing the next scan waits for 100; with 10 it waits for 64.
    pruneAt_ = std::max(kVoicesBeforePrune, 2 * voices_.size());
}

VoiceId AudioSystem::PlayOneShot(const std::string& clip, float volume, const GameObject* source) {
    if (Refuse(clip)) return 0;
    return Start(MakeRequest(clip, volume, AudioKind::OneShot, source), sfxEnabled_, false, false);
}

VoiceId AudioSystem::PlayVoice(const std::string& clip, float volume, bool loop,
                               const GameObject* source) {
    if (Refuse(clip)) return 0;
    const AudioKind kind = loop ? AudioKind::Loop : AudioKind::OneShot;
    return Start(MakeRequest(clip, volume, kind, source), sfxEnabled_, loop, false);
}

// A forgotten voice and an ended one give the same answer, which is what lets Prune drop entries
// unnoticed.
bool AudioSystem::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    return it->second.loop || Now() < it->second.endsAt;
}

void AudioSystem::Halt(VoiceId voice) {
    if (voice == 0) return;
    // Asked before the erase, since IsPlaying looks the voice up in the table.
    const bool playing = IsPlaying(voice);
    voices_.erase(voice);
    if (playing && output_) output_->Stop(voice);
}

void AudioSystem::Stop(VoiceId voice) {
    // The track's own voice goes through StopMusic to clear musicWanted_ too; otherwise switching
    // music back on would start it again.
    if (voice != 0 && voice == musicVoice_) {
        StopMusic();
        return;
    }
    Halt(voice);
}

void AudioSystem::SetVolume(VoiceId voice, float volume) {
    if (voice != 0 && voice == musicVoice_) {
        SetMusicVolume(volume);
        return;
    }
    if (IsPlaying(voice) && output_) output_->SetVolume(voice, Volume01(volume));
}

VoiceId AudioSystem::PlayMusic(const std::string& clip, float volume, bool loop) {
    if (Refuse(clip)) return 0;
    Halt(musicVoice_);
    musicVoice_ = 0;
    musicClip_ = clip;
    musicVolume_ = Volume01(volume);
    musicLoop_ = loop;
    // Set even while music is off: StartMusic then leaves the voice at 0, and SetMusicEnabled
    // starts the track later.
    musicWanted_ = true;
    StartMusic();
    return musicVoice_;
}

void AudioSystem::StartMusic() {
    musicVoice_ = Start(MakeRequest(musicClip_, musicVolume_, AudioKind::Music, nullptr),
                        musicEnabled_, musicLoop_, true);
}

void AudioSystem::StopMusic() {
    musicWanted_ = false;
    Halt(musicVoice_);
    musicVoice_ = 0;
}

void AudioSystem::SetMusicVolume(float volume) {
    musicVolume_ = Volume01(volume);
    if (IsMusicPlaying() && output_) output_->SetVolume(musicVoice_, musicVolume_);
}

void AudioSystem::SetMusicEnabled(bool on) {
    if (musicEnabled_ == on) return;
    musicEnabled_ = on;
    if (!on) {
        // A track that already ended is not brought back later.
        if (musicVoice_ != 0 && !IsPlaying(musicVoice_)) musicWanted_ = false;
        // Halt rather than StopMusic, which would forget that the track is wanted.
        Halt(musicVoice_);
        musicVoice_ = 0;
    } else if (musicWanted_) {
        StartMusic();
    }
}

void AudioSystem::SetSfxEnabled(bool on) {
    if (sfxEnabled_ == on) return;
    sfxEnabled_ = on;
    if (on) return;
    // The ids are gathered first because Halt erases from the table, which would invalidate the
    // loop's iterator.
    std::vector<VoiceId> playing;
    for (const auto& [id, v] : voices_) {
        if (!v.music) playing.push_back(id);
    }
    for (VoiceId id : playing) Halt(id);
}

bool AudioSystem::HasPlayed(std::string_view clip) const {
    return PlayCount(clip) > 0;
}

// Counts only what the record still holds, so plays trimmed away no longer show.
std::size_t AudioSystem::PlayCount(std::string_view clip) const {
    return static_cast<std::size_t>(
        std::count_if(record_.begin(), record_.end(),
                      [&](const AudioRequest& r) { return !r.skipped && r.clip == clip; }));
}

}  // namespace vk
