#pragma once

#include <cstdint>
#include <functional>

#include "platform/tween/ease.h"

namespace vk {

using TweenId = std::uint64_t;  // 0 is never handed out, so it can mean "no tween"

enum class LoopType {
    Restart,  // every loop runs start -> end again
    Yoyo,     // every second loop runs back, end -> start, mirroring the ease
};

struct TweenOptions {
    float duration = 0;  // seconds; 0 (or less) jumps to the end once the delay is over
    Ease ease = Ease::OutQuad;
    float delay = 0;        // seconds before the start value is read and the tween begins
    bool unscaled = false;  // true: runs on unscaled time, so it keeps going at time scale 0
    int loops = 1;          // -1 (any negative) loops forever; 0 counts as 1
    LoopType loopType = LoopType::Restart;
    const void* target = nullptr;  // for KillTarget, usually the scene object being animated
    std::function<void()> onComplete;
};

}  // namespace vk
