#pragma once

#include <chrono>

namespace vk {

// Wall-clock milliseconds for the client's frame timings (never for game time).
inline double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace vk
