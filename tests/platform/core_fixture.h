#pragma once

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace vk::testing {

// A bare scene with a clock and a log, stepped in fixed frames.
struct CoreFixture {
    Log log;
    Clock clock;
    Services services = [this] {
        Services s;
        s.log = &log;
        s.clock = &clock;
        return s;
    }();
    Scene scene{"Test", services, 7};

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.AdvanceFixed();
            scene.Frame();
        }
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

}  // namespace vk::testing
