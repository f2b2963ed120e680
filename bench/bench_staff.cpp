// One frame of the real bank with the staff and security at work: ten dirty spots on the
// floor, the cleaner employee walking its route, the automatic cleaner patrolling, and a
// five-thief robbery in progress (the thieves arguing at their desks, the alarm on). Read it
// next to bench_customers' 30-customer frame.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench_bank.h"
#include "bench_paths.h"
#include "platform/base/analytics.h"
#include "platform/core/scene.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "scene/scene_catalog.h"
#include "sim/lib/sim_host.h"
#include "staff/cleaning_bot_controller.h"
#include "staff/cleaning_manager.h"
#include "staff/theif_ai.h"
#include "staff/theif_manager.h"

namespace {

struct BusyBank {
    vk::MemoryStore store;
    vk::MemoryAnalytics analytics;
    vk::ScriptedVideoService video;
    vk::SimHost host{store, analytics, video, vk::GameScenes(VK_CONTENT_DIR),
                     vk::bench::QuietHost()};

    BusyBank(bool dirt, bool cleaners, bool robbery) {
        for (const char* key : {"StartAmount", "FirstTime", "actionBTNonboard", "Clean", "Ticket"})
            store.StoreInt(key, 1);
        store.StoreInt("num", 21);
        // Day 6 may be robbed and has its batch; day 1 has neither.
        store.StoreInt("DayCount", dirt || robbery ? 6 : 1);
        store.StoreFloat("TotalMoney", 9000.0f);
        store.StoreInt("VaultMoney", 9000);
        if (cleaners) store.StoreInt("CleanerEmployeeHired", 1);
        std::string error;
        if (!host.Start("MainScene", error)) throw std::runtime_error(error);
        host.Wait(3.0);
        vk::Scene& scene = *host.scene();
        if (dirt) {
            // Today's batch, at once.
            auto* manager = scene.Instance<vk::CleaningManager>();
            manager->generateTImes = {0};
            manager->GenerateTrash();
            host.Frames(2);
            if (manager->Trash.size() != 10) throw std::runtime_error("no batch of ten");
        }
        if (cleaners) {
            // Patrolling, not sweeping: the spots stay for the bench.
            if (vk::GameObject* bot = scene.Find("CleaningBot")) {
                auto* c = bot->GetComponent<vk::CleaningBotController>();
                c->UnlockBot();
            }
        }
        if (robbery) {
            auto* thieves = scene.Instance<vk::TheifManager>();
            thieves->Start_Robbery();
            host.Wait(12.0);  // all in and arguing
            if (scene.FindObjectsOfType<vk::TheifAI>().size() != 5)
                throw std::runtime_error("no gang of five");
            for (vk::TheifAI* t : scene.FindObjectsOfType<vk::TheifAI>())
                t->WaitBeforeReturning = 1e9f;
        }
    }
};

// Arg: 0 the bank alone, 1 everything at once.
void BM_BankFrameWithStaff(benchmark::State& state) {
    const bool busy = state.range(0) != 0;
    BusyBank bank(busy, busy, busy);
    for (auto _ : state) bank.host.Frames(1);
    vk::Scene& scene = *bank.host.scene();
    state.counters["spots"] =
        static_cast<double>(scene.Instance<vk::CleaningManager>()->Trash.size());
    state.counters["thieves"] = static_cast<double>(scene.FindObjectsOfType<vk::TheifAI>().size());
}
BENCHMARK(BM_BankFrameWithStaff)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
