// One frame of the real bank with a crowd of customers walking in, queueing at every desk and
// walking out again. Arg = how many customers are about; the empty bank is the baseline, so
// (frame - baseline) / customers is what one customer costs.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench_bank.h"
#include "bench_paths.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "platform/base/analytics.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "scene/scene_catalog.h"
#include "sim/lib/sim_host.h"

namespace {

constexpr int kSpotsPerQueue = 8;
constexpr int kTopUpEvery = 30;  // frames
// The crowd's cost changes as the bank fills and empties, so every run measures the same
// minute of it rather than as many frames as fit its time.
constexpr int kMeasuredFrames = 3600;

struct CrowdedBank {
    vk::MemoryStore store;
    vk::MemoryAnalytics analytics;
    vk::ScriptedVideoService video;
    vk::SimHost host;
    int crowd;

    static vk::SimHost::Options Options(int threads) {
        vk::SimHost::Options o = vk::bench::QuietHost();
        o.crowdThreads = threads;
        return o;
    }

    CrowdedBank(int customers, int threads)
        : host{store, analytics, video, vk::GameScenes(VK_CONTENT_DIR), Options(threads)},
          crowd(customers) {
        vk::bench::StoreWorkingBankFlags(store);
        std::string error;
        if (!host.Start("MainScene", error)) throw std::runtime_error(error);
        host.Wait(3.0);  // past the start-up routines and effects
        LongerQueues();
        // Fill the bank, then let the first ones settle into their queues.
        for (int i = 0; i < 20; ++i) {
            TopUp();
            host.Wait(1.0);
        }
    }

    vk::Scene& scene() { return *host.scene(); }
    vk::CustomerManager& manager() { return *scene().Instance<vk::CustomerManager>(); }

    void LongerQueues() {
        vk::CustomerManager& m = manager();
        for (vk::Countertype d : vk::kCustomerDepartments) {
            std::vector<vk::GameObject*>* row = &m.spotRows[d];
            while (static_cast<int>(row->size()) < kSpotsPerQueue) {
                vk::GameObject& spot = scene().Spawn("Spot", row->back()->transform().parent());
                spot.transform().SetPosition(row->back()->transform().position() -
                                             vk::Vec3(0, 0, 1.0f));
                row->push_back(&spot);
            }
        }
        for (vk::Countertype d : vk::kCustomerDepartments) m.capacities[d] = kSpotsPerQueue;
    }

    // Keeps the crowd at its size: the served and the turned away walk out, new ones come.
    void TopUp() {
        int alive = static_cast<int>(scene().FindObjectsOfType<vk::CustomerAI>().size());
        for (; alive < crowd; ++alive) manager().SpawnCustomer();
    }

    // The terminal's part, done quickly: the front customer of each desk is served.
    void ServeFronts() {
        vk::CustomerManager& m = manager();
        for (vk::Countertype d : {vk::Countertype::Deposit, vk::Countertype::WithDraw,
                                  vk::Countertype::GiveLoan, vk::Countertype::LoanRecovery,
                                  vk::Countertype::BillPay, vk::Countertype::Investment}) {
            vk::CustomerAI* front = m.FrontOf(d);
            if (!front || front->currentState != vk::CustomerState::Billing) continue;
            m.Dequeue(d);
            front->currentState = vk::CustomerState::Returning;
        }
    }
};

void BM_BankFrameWithCustomers(benchmark::State& state) {
    CrowdedBank bank(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int frame = 0;
    for (auto _ : state) {
        bank.host.Frames(1);
        if (++frame % kTopUpEvery == 0) {
            state.PauseTiming();
            bank.ServeFronts();
            bank.TopUp();
            state.ResumeTiming();
        }
    }
    state.counters["customers"] =
        static_cast<double>(bank.scene().FindObjectsOfType<vk::CustomerAI>().size());
}
BENCHMARK(BM_BankFrameWithCustomers)
    ->ArgNames({"customers", "crowd_threads"})
    ->Args({0, 1})
    ->Args({30, 1})
    ->Args({30, 4})
    ->Args({300, 1})
    ->Args({300, 4})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
