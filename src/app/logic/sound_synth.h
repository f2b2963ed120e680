#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// A sound made at start-up: the game ships no audio files, so every clip it names is built
// from a small recipe here. Mono, 16-bit.
struct SynthClip {
    std::string name;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
    bool loops = false;  // made to repeat seamlessly (footsteps, music, rain, alarm)

    float seconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
};

constexpr int kSynthRate = 22050;

// The clips with a recipe of their own. Any other name still gets a sound: a short two-tone
// voice whose pitch comes from the name, so a clip added in content is never silent.
const std::vector<std::string>& KnownClipNames();
bool IsKnownClip(std::string_view name);
SynthClip SynthesizeClip(std::string_view name, int sampleRate = kSynthRate);

}  // namespace vk
