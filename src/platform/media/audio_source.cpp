/*
 * Ties one voice of the audio service to a component's life. Play starts the voice, Update keeps
 * its volume current and revives a loop that fell silent, and disabling, destroying or destructing
 * the component stops it. Audio refreshes the remembered service pointer, so it has to run before
 * StartVoice uses that pointer.
 */
#include "platform/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/core/services.h"

namespace vk {

AudioSource::~AudioSource() {
    if (voice_ != 0 && audio_ && !audioLife_.expired()) audio_->Stop(voice_);
}

AudioSystem* AudioSource::Audio() {
    AudioSystem* a = services().audio;
    if (a != audio_) {
        audio_ = a;
        audioLife_ = a ? a->lifetime() : std::weak_ptr<const void>();
    }
    return a;
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && audio_ && !audioLife_.expired() && audio_->IsPlaying(voice_);
}

float AudioSource::EffectiveVolume() const {
    if (mute || std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

bool AudioSource::CanPlay(const char* what) {
    // Besides testing for a service, this refreshes audio_ for the caller to use.
    if (!Audio()) return false;
    if (!isActiveAndEnabled()) {
        log().Warning(std::string("AudioSource on ") + gameObject().Path() + ": cannot " + what +
                      " while disabled or inactive.");
        return false;
    }
    return true;
}

void AudioSource::StartVoice() {
    // The source holds one voice at a time, so a second Play cuts off the first.
    if (voice_ != 0) audio_->Stop(voice_);
    sentVolume_ = EffectiveVolume();
    voice_ = audio_->PlayVoice(clip, sentVolume_, loop, &gameObject());
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    if (clip.empty()) {
        log().Warning("AudioSource on " + gameObject().Path() + ": Play with no clip.");
        return;
    }
    // Noted before starting: with sound effects off StartVoice gets voice 0, and Update tries
    // again because of this flag.
    wantLoop_ = loop;
    StartVoice();
}

void AudioSource::Stop() {
    wantLoop_ = false;
    if (voice_ != 0 && Audio()) audio_->Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    const float scale = std::isnan(volumeScale) ? 0.0f : std::clamp(volumeScale, 0.0f, 1.0f);
    // The voice number is not kept, so Stop does not reach a one-shot. Volume 0.5 with scale 0.5
    // plays at 0.25.
    audio_->PlayOneShot(oneShotClip, EffectiveVolume() * scale, &gameObject());
}

void AudioSource::PlayClip(const std::string& newClip) {
    clip = newClip;
    Play();
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::Update() {
    AudioSystem* a = Audio();
    if (!a) return;
    if (wantLoop_ && !a->IsPlaying(voice_)) {
        // Asked again only once the switch allows it, so the record is not flooded meanwhile.
        if (a->sfxEnabled() && !clip.empty()) StartVoice();
        return;
    }
    const float v = EffectiveVolume();
    // Comparing with the last volume sent avoids a call every frame; EffectiveVolume turns NaN
    // into 0, so the two do settle.
    if (voice_ != 0 && v != sentVolume_) {
        sentVolume_ = v;
        a->SetVolume(voice_, v);
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace vk
