// One frame of the scheduler with many routines waiting on timers that are not yet due.
#include <benchmark/benchmark.h>

#include "platform/core/clock.h"
#include "platform/core/scheduler.h"

namespace {

// The counter is reached through a pointer, so it must outlive the routine's last resume. The wait
// of a million seconds is far longer than the simulated time a run is meant to cover.
vk::Routine WaitLong(int* resumed) {
    while (true) {
        co_await vk::WaitForSeconds(1e6f);
        ++*resumed;
    }
}

vk::Routine EveryFrame(int* resumed) {
    while (true) {
        co_await vk::NextFrame();
        ++*resumed;
    }
}

// Ten thousand routines are started before timing, so an iteration is one clock step and one Tick.
// The clock goes first, so Tick sees the new time.
void BM_SchedulerFrameWaiting(benchmark::State& state) {
    vk::Clock clock;
    vk::Scheduler scheduler(clock);
    int resumed = 0;
    for (int i = 0; i < state.range(0); ++i) scheduler.Start(nullptr, WaitLong(&resumed));
    for (auto _ : state) {
        clock.AdvanceFixed();
        scheduler.Tick();
    }
    benchmark::DoNotOptimize(resumed);
    state.counters["routines"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SchedulerFrameWaiting)->Arg(10000);

void BM_SchedulerFrameResuming(benchmark::State& state) {
    vk::Clock clock;
    vk::Scheduler scheduler(clock);
    int resumed = 0;
    // These ask for the next frame again after each resume, so the list of waiting routines never
    // runs dry.
    for (int i = 0; i < state.range(0); ++i) scheduler.Start(nullptr, EveryFrame(&resumed));
    for (auto _ : state) {
        clock.AdvanceFixed();
        scheduler.Tick();
    }
    benchmark::DoNotOptimize(resumed);
}
BENCHMARK(BM_SchedulerFrameResuming)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
