#pragma once

#include <cstdint>
#include <string>

#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"

namespace vk::test {

// A scene with only a log and a clock, stepped in fixed frames: for engine-layer tests that
// need no store, video or content.
struct BareScene {
    explicit BareScene(std::string name = "Test", std::uint64_t seed = 7, int crowdThreads = 1)
        : scene(std::move(name), Make(log, clock, crowdThreads), seed) {}

    Log log;
    Clock clock;
    Scene scene;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.AdvanceFixed();
            scene.Frame();
        }
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    static Services Make(Log& l, Clock& c, int crowdThreads = 1) {
        Services s;
        s.log = &l;
        s.clock = &c;
        s.crowdThreads = crowdThreads;
        return s;
    }
};

}  // namespace vk::test
