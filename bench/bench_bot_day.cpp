// One game day of the bot: wall time, and how many times faster than real time it runs. The
// first day of a fresh game (the onboarding, a single desk) and a day of a bank three days on
// (more desks, cashiers), each with and without the invariant checks after every frame.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench_paths.h"
#include "platform/base/analytics.h"
#include "platform/store/memory_store.h"
#include "platform/video/local_sponsor_service.h"
#include "sim/bot/bot_run.h"
#include "sim/invariants/invariant_checker.h"
#include "sim/lib/sim_host.h"

namespace {

using Saved = std::map<std::string, vk::StoreValue>;

struct Bank {
    vk::MemoryStore store;
    vk::MemoryAnalytics analytics;
    vk::LocalSponsorService video{1.0f, 0.0f};
    vk::InvariantChecker checker;
    std::unique_ptr<vk::SimHost> host;

    Bank(const Saved& saved, bool invariants) {
        for (const auto& [key, value] : saved) store.Store(key, value);
        vk::SimHost::Options o;
        o.recordLog = false;
        if (invariants) {
            o.afterFrame = [this](vk::Scene& s, std::int64_t f) { return checker.Check(s, f); };
        }
        host = std::make_unique<vk::SimHost>(store, analytics, video,
                                             vk::GameScenes(VK_CONTENT_DIR), o);
        std::string error;
        if (!host->Start("MainScene", error)) throw std::runtime_error(error);
    }
};

vk::BotRunReport PlayDays(Bank& bank, int days) {
    vk::BotRunOptions run;
    run.days = days;
    return vk::PlayBotDays(*bank.host, run);
}

// A save `days` bot days into the game, made once for each number of days.
const Saved& DaysIn(int days) {
    static std::map<int, Saved> made;
    auto it = made.find(days);
    if (it != made.end()) return it->second;
    if (days == 0) return made[0];
    Bank bank({}, false);
    const vk::BotRunReport r = PlayDays(bank, days);
    if (!r.finished) throw std::runtime_error("setting up the bank: " + r.stopReason);
    bank.host->Quit();
    return made[days] = bank.store.Entries();
}

const Saved& ThreeDaysIn() {
    return DaysIn(3);
}

void Day(benchmark::State& state, const Saved& saved, bool invariants) {
    double game = 0.0, wall = 0.0, frames = 0.0, served = 0.0;
    for (auto _ : state) {
        // The bank is loaded outside the time measured: only the day counts.
        Bank bank(saved, invariants);
        const vk::BotRunReport r = PlayDays(bank, 1);
        if (!r.finished) {
            state.SkipWithError(("the day did not end: " + r.stopReason).c_str());
            return;
        }
        state.SetIterationTime(r.wallSeconds);
        game += r.gameSeconds;
        wall += r.wallSeconds;
        frames += static_cast<double>(r.frames);
        served += r.Served();
    }
    state.counters["x_real_time"] = wall > 0.0 ? game / wall : 0.0;
    state.counters["us_per_frame"] = frames > 0.0 ? wall * 1e6 / frames : 0.0;
    state.counters["game_s"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["served"] = benchmark::Counter(served, benchmark::Counter::kAvgIterations);
}

void BM_BotFirstDay(benchmark::State& state) {
    Day(state, Saved{}, state.range(0) != 0);
}
BENCHMARK(BM_BotFirstDay)
    ->ArgName("invariants")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->Iterations(3)
    ->UseManualTime();

void BM_BotDayFour(benchmark::State& state) {
    Day(state, ThreeDaysIn(), state.range(0) != 0);
}
BENCHMARK(BM_BotDayFour)
    ->ArgName("invariants")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->Iterations(3)
    ->UseManualTime();

// Day 1, 5 and 10 of a game, the checks off: how the speed holds up as the bank grows.
void BM_BotDayN(benchmark::State& state) {
    const int day = static_cast<int>(state.range(0));
    Day(state, DaysIn(day - 1), state.range(1) != 0);
}
BENCHMARK(BM_BotDayN)
    ->ArgNames({"day", "invariants"})
    ->Args({1, 0})
    ->Args({5, 0})
    ->Args({10, 0})
    ->Unit(benchmark::kSecond)
    ->Iterations(3)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
