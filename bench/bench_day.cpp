// A whole working day of the bank in the simulator, 10:00 AM to 10:00 PM (720 game minutes of
// 0.32 s), with the bank open from the start and customers coming and queueing: the wall time
// of the day and how many game seconds run per wall second.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench_bank.h"
#include "bench_paths.h"
#include "core/timer_and_health_manager.h"
#include "platform/base/analytics.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "scene/scene_catalog.h"
#include "sim/lib/sim_host.h"

namespace {

constexpr double kDaySeconds = vk::TimerAndHealthManager::totalMinutesInDay *
                               double{vk::TimerAndHealthManager::minuteDuration};

struct OpenBank {
    vk::MemoryStore store;
    vk::MemoryAnalytics analytics;
    vk::ScriptedVideoService video;
    vk::SimHost host{store, analytics, video, vk::GameScenes(VK_CONTENT_DIR),
                     vk::bench::QuietHost()};

    OpenBank() {
        // Past the onboarding with the ticket machine bought: the bank opens at start.
        store.StoreInt("num", 21);
        store.StoreInt("StartAmount", 1);
        store.StoreInt("FirstTime", 1);
        store.StoreInt("Ticket", 1);
        std::string error;
        if (!host.Start("MainScene", error)) throw std::runtime_error(error);
    }

    vk::TimerAndHealthManager& Day() {
        auto* day = host.scene()->Instance<vk::TimerAndHealthManager>();
        if (!day) throw std::runtime_error("no TimerAndHealthManager in MainScene");
        return *day;
    }

    int Queued() {
        int total = 0;
        for (const char* q :
             {"ActiveCustomers", "ActiveWithdrawCustomers", "ActiveLoanCustomers",
              "ActiveLoanRecCustomers", "ActiveBillCustomers", "ActiveInvestmentCustomers"}) {
            const vk::Value v = vk::ReadPart(*host.scene(), "CustomerManager", q);
            if (const int* n = v.Get<int>()) total += *n;
        }
        return total;
    }
};

void BM_WholeDay(benchmark::State& state) {
    OpenBank bank;
    std::int64_t frames = 0;
    int queuedAtClose = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        if (!bank.host.Restart(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        while (bank.Day().phase() == vk::DayPhase::Running) frames += bank.host.Frames(1);
        state.PauseTiming();
        queuedAtClose = bank.Queued();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(
        kDaySeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames_per_day"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["queued_at_10pm"] = queuedAtClose;
}
BENCHMARK(BM_WholeDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
