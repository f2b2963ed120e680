#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/media/audio.h"

namespace vk {

struct SynthClip;

// Plays the game's sound requests through OpenAL: each clip synthesized once (the known ones
// at start-up, any other at its first request), each voice its own source. Without an audio
// device it stays silent and says so once.
class OpenAlOutput final : public AudioOutput {
  public:
    OpenAlOutput();
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    bool ready() const { return context_ != nullptr; }
    const std::string& status() const { return status_; }
    // Tells the audio service how long the clips are, so it knows when one-shots end.
    void DescribeClips(AudioSystem& audio);

    void Play(const AudioRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    // Frees the sources of voices that finished; once a frame.
    void Update();
    int playing() const { return static_cast<int>(voices_.size()); }

  private:
    unsigned Buffer(const std::string& clip);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string status_;
    std::unordered_map<std::string, unsigned> buffers_;
    std::unordered_map<std::string, float> lengths_;
    std::unordered_map<VoiceId, unsigned> voices_;
};

}  // namespace vk
