/*
 * Turns sound requests into OpenAL sources. The constructor opens the device and synthesizes the
 * known clips into buffers; Play starts a source on a buffer and files it under its voice id,
 * which Stop and SetVolume then look up. Update must run regularly to release sources that ended
 * by themselves. A null `context_` marks silent mode, in which no voice is ever created.
 */
#include "app/client/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/logic/sound_synth.h"

namespace vk {

namespace {

// Opening the device probes every sound system the library knows; on a machine without sound
// each one prints its complaint to stderr. The outcome is what matters, and it is logged once.
ALCdevice* OpenQuietly() {
    if (std::getenv("VK_AUDIO_VERBOSE")) return alcOpenDevice(nullptr);
    // Flushing before the switch lets earlier text reach the real stderr; the flush after the
    // probe sends the library's buffered text to /dev/null. The redirect happens only if the old
    // descriptor was saved, since otherwise it could not be restored.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null >= 0) close(null);
    return device;
}

}  // namespace

OpenAlOutput::OpenAlOutput() {
    ALCdevice* device = OpenQuietly();
    if (!device) {
        status_ = "no audio device: the game runs silent";
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        status_ = "the audio device would not start: the game runs silent";
        return;
    }
    // The members are set only once everything has succeeded; the failure paths above release what
    // they opened. Buffer needs the current context, so the clips come last.
    device_ = device;
    context_ = context;
    for (const std::string& name : KnownClipNames()) Buffer(name);
    const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    status_ = std::string("sound through ") + (name ? name : "the default device") + ", " +
              std::to_string(buffers_.size()) + " clips made";
}

OpenAlOutput::~OpenAlOutput() {
    if (!context_) return;
    // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source. The context is then released before it is destroyed, and the device closes last.
    for (auto& [voice, source] : voices_) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlOutput::DescribeClips(AudioSystem& audio) {
    for (const std::string& name : KnownClipNames()) {
        auto it = lengths_.find(name);
        // In silent mode `lengths_` is empty, so the clip is synthesized just to measure it and
        // the audio service still learns every known length.
        audio.SetClipLength(name,
                            it != lengths_.end() ? it->second : SynthesizeClip(name).seconds());
    }
}

unsigned OpenAlOutput::Buffer(const std::string& clip) {
    if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
    const SynthClip made = SynthesizeClip(clip);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL copies the samples, so `made` may go out of scope. The size is in bytes, two per
    // sample.
    alBufferData(buffer, AL_FORMAT_MONO16, made.samples.data(),
                 static_cast<ALsizei>(made.samples.size() * sizeof(std::int16_t)), made.sampleRate);
    buffers_[clip] = buffer;
    lengths_[clip] = made.seconds();
    return buffer;
}

void OpenAlOutput::Play(const AudioRequest& request) {
    if (!context_ || request.skipped || request.voice == 0) return;
    const ALuint buffer = Buffer(request.clip);
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return;  // out of sources: this one goes unheard
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // A position of zero relative to the listener gives no panning and no fading with distance;
    // only the gain sets loudness.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(source, AL_LOOPING, request.kind == AudioKind::OneShot ? AL_FALSE : AL_TRUE);
    // clamp would let NaN through, so any non-finite volume becomes silence first.
    const float v = std::isfinite(request.volume) ? std::clamp(request.volume, 0.0f, 1.0f) : 0.0f;
    alSourcef(source, AL_GAIN, v);
    alSourcePlay(source);
    voices_[request.voice] = source;
}

void OpenAlOutput::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    // Normal for a one-shot that Update has already released.
    if (it == voices_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    voices_.erase(it);
}

void OpenAlOutput::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourcef(it->second, AL_GAIN, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f);
}

void OpenAlOutput::Update() {
    if (!context_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        // Looping sources do not stop by themselves, so this collects finished one-shots. A failed
        // query leaves the preset AL_STOPPED, and the voice is dropped as well.
        ALint state = AL_STOPPED;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            alDeleteSources(1, &it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace vk
