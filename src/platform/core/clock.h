#pragma once

#include <cstdint>

namespace vk {

// One clock with a time scale. Scaled time is game time; unscaled time is what the player
// waited. Tests and the simulator step fixed frames; the window steps real frame time.
class Clock {
  public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr float kMaxRealStep = 0.1f;

    // Advances one frame of `unscaledDt` real seconds.
    void Advance(float unscaledDt);
    // Real frame time clamped so a stall does not jump the game.
    void AdvanceReal(float realDt) {
        Advance(realDt > kMaxRealStep ? kMaxRealStep : (realDt < 0 ? 0 : realDt));
    }
    void AdvanceFixed() { Advance(kFixedStep); }
    // A frame in the background: real time passes, game time does not (deltaTime is 0).
    void AdvanceStill(float unscaledDt);

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }

    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    std::int64_t frameCount() const { return frameCount_; }

  private:
    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    std::int64_t frameCount_ = 0;
};

}  // namespace vk
