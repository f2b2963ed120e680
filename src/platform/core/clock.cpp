/*
 * Advances both time totals each frame; at time scale 0.5, a 0.1 s step adds 0.05 s of game time.
 */
#include "platform/core/clock.h"

namespace vk {

void Clock::Advance(float unscaledDt) {
    unscaledDeltaTime_ = unscaledDt;
    deltaTime_ = unscaledDt * timeScale_;
    unscaledTime_ += unscaledDt;
    time_ += deltaTime_;
    ++frameCount_;
}

void Clock::AdvanceStill(float unscaledDt) {
    unscaledDeltaTime_ = unscaledDt;
    deltaTime_ = 0.0f;
    unscaledTime_ += unscaledDt;
    ++frameCount_;
}

}  // namespace vk
