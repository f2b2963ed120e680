#pragma once

#include <chrono>
#include <ctime>

namespace vk {

// Wall-clock milliseconds for the client's frame timings (never for game time).
inline double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The processor time this thread has had, in milliseconds: what a piece of the frame cost on
// the main thread, whatever else the machine (or the rasteriser's threads) ran meanwhile.
inline double ThreadCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0.0;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace vk
