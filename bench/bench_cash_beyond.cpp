// The bank's frame with 200 loose cash objects (100 on the generated-cash table's stack, 100 in
// the vault's places) and the ATM's customer stream running, with and without 30 bank customers
// (compare BM_BankFrameWithCustomers in bench_customers); and a restart that brings back 200 saved
// positions of laid-down cash (compare BM_BankSceneLoad in bench_bank_frame).
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench_bank.h"
#include "bench_paths.h"
#include "cash/atm_customer_manager.h"
#include "cash/cash_generator.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "platform/base/analytics.h"
#include "platform/core/scene.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "scene/scene_catalog.h"
#include "sim/lib/sim_host.h"

namespace {

constexpr int kLoose = 200;
constexpr int kAtmChains = 3;
constexpr int kTopUpEvery = 30;         // frames
constexpr int kAtmRestartFrames = 960;  // longer than a customer's 10 to 15 s arrival

struct CashBank {
    vk::MemoryStore store;
    vk::MemoryAnalytics analytics;
    vk::ScriptedVideoService video;
    vk::SimHost host{store, analytics, video, vk::GameScenes(VK_CONTENT_DIR),
                     vk::bench::QuietHost()};

    CashBank() {
        vk::bench::StoreWorkingBankFlags(store);
        store.StoreInt("Atm_Lock", 1);
        std::string error;
        if (!host.Start("MainScene", error)) throw std::runtime_error(error);
        host.Wait(3.0);
    }
    vk::Scene& scene() { return *host.scene(); }
    vk::CashGenerator& loose() { return *scene().Instance<vk::CashGenerator>(); }
};

// Half on the table's stack, half picked and stacked in the vault.
void LayLooseCash(vk::CashGenerator& g) {
    for (int i = 0; i < kLoose / 2; ++i) {
        g.SpawnCash();
        g.PickNearestCash();
        g.DropCashAtVault();
    }
    for (int i = 0; i < kLoose / 2; ++i) g.SpawnCash();
}

void BM_BankFrameLooseCashAndAtm(benchmark::State& state) {
    CashBank bank;
    const int crowd = static_cast<int>(state.range(0));
    LayLooseCash(bank.loose());
    auto* customers = bank.scene().Instance<vk::CustomerManager>();
    auto* atm = bank.scene().Instance<vk::ATMCustomerManager>();
    if (!customers || !atm) {
        state.SkipWithError("no customer spawners");
        return;
    }
    customers->allowCustomers = true;
    for (int i = 0; i < kAtmChains; ++i) atm->spawnNewC();
    int sinceAtm = 0;
    auto topUp = [&] {
        // The day ends after a few minutes of game time and closes the bank; the bench keeps
        // it admitting, and restarts the ATM's stream should a closing have ended it.
        customers->allowCustomers = true;
        sinceAtm += kTopUpEvery;
        if (sinceAtm >= kAtmRestartFrames && atm->ActiveCustomers() == 0) {
            atm->spawnNewC();
            sinceAtm = 0;
        }
        int alive = static_cast<int>(bank.scene().FindObjectsOfType<vk::CustomerAI>().size());
        for (; alive < crowd; ++alive) customers->SpawnCustomer();
    };
    for (int i = 0; i < 20; ++i) {
        topUp();
        bank.host.Wait(1.0);
    }
    int atmSeen = 0;
    int samples = 0;
    int frame = 0;
    for (auto _ : state) {
        bank.host.Frames(1);
        if (++frame % kTopUpEvery == 0) {
            state.PauseTiming();
            topUp();
            atmSeen += atm->ActiveCustomers();
            ++samples;
            state.ResumeTiming();
        }
    }
    state.counters["loose"] =
        static_cast<double>(bank.loose().spawnedCash.size() + bank.loose().droppedCash.size());
    state.counters["atmCustomersMean"] = samples ? static_cast<double>(atmSeen) / samples : 0.0;
    state.counters["customers"] =
        static_cast<double>(bank.scene().FindObjectsOfType<vk::CustomerAI>().size());
}
BENCHMARK(BM_BankFrameLooseCashAndAtm)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_RestartWithSavedLooseCash(benchmark::State& state) {
    CashBank bank;
    const int saved = static_cast<int>(state.range(0));
    std::vector<vk::Vec3> positions;
    for (int i = 0; i < saved; ++i) {
        positions.emplace_back(18.6f + 0.01f * static_cast<float>(i % 10), 0.1f,
                               10.6f + 0.01f * static_cast<float>(i / 10));
    }
    bank.store.StoreString("dropped_positions", vk::CashGenerator::FormatPositions(positions));
    for (auto _ : state) {
        std::string error;
        bank.host.Restart(error);
        bank.host.Frames(1);
    }
    state.counters["restored"] = static_cast<double>(bank.loose().droppedCash.size());
}
BENCHMARK(BM_RestartWithSavedLooseCash)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
