/*
 * Ties one music track to the component's enabled state: enabling starts the clip and disabling
 * stops it. Awake has to run first, since it settles whether this copy is kept, which the other
 * music methods read from held_, and whether the saved setting allows music.
 */
#include "frontend/music_on.h"

#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/media/audio.h"
#include "platform/store/save_store.h"

namespace vk {

void MusicOn::Awake() {
    held_ = scene().KeepOneAcrossScenes(this);
    if (!held_) return;
    // Music plays only while "MusicOnPref" is 0, also before any settings screen has opened.
    const SaveStore* store = services().store;
    if (store && store->LoadInt("MusicOnPref", 0) != 0) SetEnabled(false);
}

bool MusicOn::isPlaying() const {
    const AudioSystem* audio = services().audio;
    // The channel is shared, so the clip is compared as well: another track playing there does not
    // count as this one.
    return held_ && audio && audio->musicClip() == clip && audio->IsMusicPlaying();
}

void MusicOn::OnEnable() {
    AudioSystem* audio = services().audio;
    // The copy that is going never touches the track the kept one plays.
    if (!held_ || !audio || isPlaying()) return;
    audio->PlayMusic(clip, volume, loop);
}

void MusicOn::OnDisable() {
    AudioSystem* audio = services().audio;
    // Stops only its own clip; a different track on the channel goes on playing.
    if (held_ && audio && audio->musicClip() == clip) audio->StopMusic();
}

void MusicOn::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (AudioSystem* audio = services().audio)
        audio->PlayOneShot(oneShotClip, volumeScale, &gameObject());
}

void MusicOn::Reflect(TypeBuilder<MusicOn>& t) {
    t.field("clip", &MusicOn::clip)
        .field("volume", &MusicOn::volume)
        .field("loop", &MusicOn::loop)
        .readonly("isPlaying", [](const MusicOn& m) { return m.isPlaying(); })
        .readonly("held", [](const MusicOn& m) { return m.held(); })
        .op("PlayOneShot", &MusicOn::PlayOneShot);
}

}  // namespace vk
