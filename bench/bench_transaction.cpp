// One customer served at the deposit desk: the tap that draws its data and opens the terminal,
// four digits typed on the keys, and the next-customer button that starts the completion
// (drawer, ledger, level points, sounds); then the frame in which the completion ends (the
// customer leaves, the queue moves up), beside an idle frame of the same bank.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench_bank.h"
#include "bench_paths.h"
#include "cash/counter.h"
#include "core/game_manager.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/deal_with.h"
#include "platform/base/analytics.h"
#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/store/memory_store.h"
#include "platform/ui/button.h"
#include "platform/video/scripted_video_service.h"
#include "scene/scene_catalog.h"
#include "sim/lib/sim_host.h"

namespace {

constexpr const char* kAmount = "1200";

struct Bank {
    vk::MemoryStore store;
    vk::MemoryAnalytics analytics;
    vk::ScriptedVideoService video;
    vk::SimHost host{store, analytics, video, vk::GameScenes(VK_CONTENT_DIR),
                     vk::bench::QuietHost()};
    vk::Counter* drawer = nullptr;
    std::vector<vk::Button*> keys;
    vk::Button* next = nullptr;

    Bank() {
        store.StoreInt("num", 21);
        store.StoreInt("FirstTimeleaveOnboarding", 1);
        store.StoreInt("FirstAmount", 1);
        std::string error;
        if (!host.Start("MainScene", error)) throw std::runtime_error(error);
        host.Wait(3.0);
        vk::Scene& s = scene();
        for (vk::Counter* c : s.FindObjectsOfType<vk::Counter>(true)) {
            if (c->Department == vk::Countertype::Deposit) drawer = c;
        }
        for (int d = 0; d < 10; ++d) {
            vk::GameObject* key = s.Find("Keypad/Key" + std::to_string(d));
            keys.push_back(key ? key->GetComponent<vk::Button>() : nullptr);
        }
        auto* gm = s.Instance<vk::GameManager>();
        next = gm ? gm->b_NextCustomer_Deposit : nullptr;
        if (!drawer || !next || !keys[1]) throw std::runtime_error("the bank has no terminal");
        drawer->MoneyLimit = 1000000;
        gm->InSitState = true;
    }
    vk::Scene& scene() { return *host.scene(); }

    // A deposit customer at the front of the queue, as the serving zone leaves it.
    vk::CustomerAI& Customer() {
        vk::Scene& s = scene();
        vk::GameObject& root = s.CreateObject("BenchCustomer");
        root.tag = "Customer";
        vk::GameObject& body = s.CreateObject("Body", &root.transform());
        auto& animator = body.AddComponent<vk::Animator>();
        auto& ai = root.AddComponent<vk::CustomerAI>();
        ai.animator = &animator;
        ai.NamesArray = {"Emma Clarke", "Oliver Grant"};
        ai.AccountNo = {"4021 7730 1186"};
        ai.DepositAmountArray = ai.Deposi_New_Array = {kAmount};
        ai.ShopingRack = &drawer->gameObject();
        ai.currentState = vk::CustomerState::Billing;
        auto& tap = root.AddComponent<vk::DealWith>();
        tap.customer = &animator;
        s.Awaken(root);
        tap.SetEnabled(true);
        s.Instance<vk::CustomerManager>()->QueueOf(vk::Countertype::Deposit)->push_back(&ai);
        return ai;
    }

    void Serve(vk::CustomerAI& c) {
        c.GetComponent<vk::DealWith>()->OnTouch();
        for (const char* d = kAmount; *d; ++d) keys[static_cast<std::size_t>(*d - '0')]->Press();
        next->Press();
    }

    int Queued() { return scene().Instance<vk::CustomerManager>()->ActiveCustomers(); }
};

void BM_TransactionTapTypeComplete(benchmark::State& state) {
    Bank bank;
    for (auto _ : state) {
        state.PauseTiming();
        vk::CustomerAI& c = bank.Customer();
        state.ResumeTiming();
        bank.Serve(c);
        state.PauseTiming();
        // The completion's half second and the customer's removal stay outside the timing.
        while (bank.Queued() > 0) bank.host.Frames(1);
        bank.scene().Destroy(c.gameObject());
        bank.host.Frames(1);
        bank.drawer->Money = 0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TransactionTapTypeComplete);

// The frames around the end of the completion, timed from the last idle frame before it to
// the frame that takes the customer out of the queue.
void BM_TransactionCompletionFrame(benchmark::State& state) {
    Bank bank;
    double frames = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        vk::CustomerAI& c = bank.Customer();
        bank.Serve(c);
        bank.host.Wait(0.45);
        state.ResumeTiming();
        while (bank.Queued() > 0) {
            bank.host.Frames(1);
            frames += 1.0;
        }
        state.PauseTiming();
        bank.scene().Destroy(c.gameObject());
        bank.host.Frames(1);
        bank.drawer->Money = 0;
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TransactionCompletionFrame);

void BM_TransactionIdleFrame(benchmark::State& state) {
    Bank bank;
    for (auto _ : state) bank.host.Frames(1);
}
BENCHMARK(BM_TransactionIdleFrame);

}  // namespace

BENCHMARK_MAIN();
