#pragma once

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/media/audio.h"

namespace vk::mediatest {

// What the client's sound output was told, one line per call.
struct FakeOutput : AudioOutput {
    std::vector<std::string> calls;
    void Play(const AudioRequest& r) override {
        calls.push_back("Play " + r.clip + " #" + std::to_string(r.voice));
    }
    void Stop(VoiceId voice) override { calls.push_back("Stop #" + std::to_string(voice)); }
    void SetVolume(VoiceId voice, float volume) override {
        calls.push_back("SetVolume #" + std::to_string(voice) + " " + std::to_string(volume));
    }
};

// A scene with a log, a clock and an audio service (with its output) that outlive it,
// stepped in fixed frames.
struct MediaScene {
    Log log;
    Clock clock;
    FakeOutput out;
    AudioSystem audio{&clock, &log};
    Services services = [this] {
        Services s;
        s.log = &log;
        s.clock = &clock;
        s.audio = &audio;
        return s;
    }();
    Scene scene{"MediaTest", services};

    MediaScene() { audio.SetOutput(&out); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.AdvanceFixed();
            scene.Frame();
        }
    }
};

}  // namespace vk::mediatest
