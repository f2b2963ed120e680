#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/reflect.h"

namespace vk {

// A character's animation parameters and state. Game code sets them; the renderer poses the
// character from them and reacts to a trigger once by consuming it. Parameters come into being
// when first set; a missing one reads as 0 / false.
class Animator : public Component {
    VK_COMPONENT(Animator)
  public:
    static constexpr std::size_t kHistorySize = 64;

    std::string currentState;
    float speed = 1.0f;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;
    // True once per SetTrigger: the trigger is cleared as it is read.
    bool ConsumeTrigger(const std::string& name);

    void Play(const std::string& state);
    // Counts Play calls, so the renderer can restart a state that is played again.
    int playCount() const { return playCount_; }

    // The latest calls, oldest first ("SetTrigger Wave", "SetBool Walk true", "Play Idle").
    // Calls that change nothing (a bool set to what it already is) are left out, so a value
    // written every frame does not push the real events out.
    std::vector<std::string> History() const;
    bool HistoryContains(std::string_view entry) const;
    void ClearHistory();

    static void Reflect(TypeBuilder<Animator>& t) {
        t.field("currentState", &Animator::currentState)
            .field("speed", &Animator::speed)
            .readonly("playCount", [](const Animator& a) { return a.playCount(); })
            .op("SetBool", &Animator::SetBool)
            .op("GetBool", &Animator::GetBool)
            .op("SetInteger", &Animator::SetInteger)
            .op("GetInteger", &Animator::GetInteger)
            .op("SetFloat", &Animator::SetFloat)
            .op("GetFloat", &Animator::GetFloat)
            .op("SetTrigger", &Animator::SetTrigger)
            .op("ResetTrigger", &Animator::ResetTrigger)
            .op("GetTrigger", &Animator::GetTrigger)
            .op("ConsumeTrigger", &Animator::ConsumeTrigger)
            .op("Play", &Animator::Play);
    }

  private:
    void Note(std::string entry);

    // A character has a handful of parameters, set every frame: a short list searched in
    // place costs less than hashing the name each time.
    template <class V>
    using Params = std::vector<std::pair<std::string, V>>;
    Params<bool> bools_;
    Params<int> ints_;
    Params<float> floats_;
    std::vector<std::string> triggers_;  // in no particular order
    int playCount_ = 0;
    std::array<std::string, kHistorySize> history_;
    std::size_t historyNext_ = 0;
    std::size_t historyCount_ = 0;
};

}  // namespace vk
