// Physics queries against a scene the size of the bank: the look ray and camera checks every
// frame, the trigger pass with a full crowd, and the player's mover.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"

namespace {

using vk::Vec3;

// A hall of 40 x 30 with walls, desks, counters, chairs, pillars, plants and shelves.
struct Bank {
    // Members are initialised in this order: log and clock come first because services stores
    // their addresses, and services must be filled before scene receives it. Teardown runs the
    // other way, so the scene goes while both still exist.
    vk::Log log;
    vk::Clock clock;
    vk::Services services = [this] {
        vk::Services s;
        s.log = &log;
        s.clock = &clock;
        return s;
    }();
    vk::Scene scene{"Bench", services};
    // The fixed seed gives every Bank in one binary the same layout. Each draw depends on those
    // before it, so adding a random object also shifts whatever is drawn later, the benchmarks'
    // own rays and phases included.
    std::mt19937 rng{20240611};

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    vk::GameObject& Place(Vec3 p, float yaw = 0.0f) {
        vk::GameObject& o = scene.Spawn("Thing");
        o.transform().SetLocalPosition(p);
        o.transform().SetLocalEulerAngles({0, yaw, 0});
        o.isStatic = true;
        return o;
    }
    void Box(Vec3 p, Vec3 size, float yaw = 0.0f) {
        Place(p, yaw).AddComponent<vk::BoxCollider>().SetSize(size);
    }

    // Places 150 static colliders: 5 for the floor and outer walls, then 12, 40 and 20 boxes, 30
    // low and 12 tall capsules, 15 spheres and 16 more boxes. A position is the middle of its box,
    // so the floor, 1 thick and centred at y -0.5, has its top at y 0. Random pieces may overlap,
    // as nothing tests for it.
    Bank() {
        Box({0, -0.5f, 0}, {40, 1, 30});
        Box({0, 2, 15}, {40, 4, 0.3f});
        Box({0, 2, -15}, {40, 4, 0.3f});
        Box({20, 2, 0}, {0.3f, 4, 30});
        Box({-20, 2, 0}, {0.3f, 4, 30});
        for (int i = 0; i < 12; ++i)
            Box({-16.0f + i * 3.0f, 2, i % 2 ? 6.0f : -6.0f}, {0.2f, 4, 5});
        for (int i = 0; i < 40; ++i)
            Box({Uniform(-18, 18), 0.4f, Uniform(-13, 13)}, {1.6f, 0.8f, 0.8f}, Uniform(0, 360));
        for (int i = 0; i < 20; ++i)
            Box({-18.0f + i * 1.9f, 0.55f, 11}, {1.8f, 1.1f, 0.6f}, i % 3 * 15.0f);
        for (int i = 0; i < 30; ++i) {
            auto& c = Place({Uniform(-18, 18), 0.5f, Uniform(-13, 13)})
                          .AddComponent<vk::CapsuleCollider>();
            c.SetRadius(0.3f);
            c.SetHeight(1.0f);
        }
        // Two rows of six: i % 6 picks the x and i < 6 picks the row, so i = 7 stands at x -9, z
        // 3.
        for (int i = 0; i < 12; ++i) {
            auto& c = Place({-15.0f + (i % 6) * 6.0f, 2, i < 6 ? -3.0f : 3.0f})
                          .AddComponent<vk::CapsuleCollider>();
            c.SetRadius(0.4f);
            c.SetHeight(4.0f);
        }
        for (int i = 0; i < 15; ++i)
            Place({Uniform(-18, 18), 0.5f, Uniform(-13, 13)}).AddComponent<vk::SphereCollider>();
        for (int i = 0; i < 16; ++i) Box({-18.0f + i * 2.4f, 1, -13.5f}, {2, 2, 0.5f});
        world = &scene.System<vk::PhysicsWorld>();
    }
    vk::PhysicsWorld* world = nullptr;
};

// Arg: 1 to test every collider instead of asking the grid.
void BM_Raycast10000(benchmark::State& state) {
    Bank bank;
    bank.world->SetScanAll(state.range(0) != 0);
    // The rays are drawn before the timed loop, so it holds only the queries. Every Bank starts
    // from the same seed, so both runs cast the same rays and their hit counts can be compared.
    // The sines and cosines give a direction of length 1: yaw 0 and pitch 0 make (0, 0, 1).
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 10000; ++i) {
        const Vec3 from(bank.Uniform(-19, 19), bank.Uniform(0.5f, 2.5f), bank.Uniform(-14, 14));
        const float yaw = bank.Uniform(0, 6.2832f);
        const float pitch = bank.Uniform(-0.6f, 0.3f);
        rays.emplace_back(from, Vec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                     std::cos(yaw) * std::cos(pitch)));
    }
    int hits = 0;
    for (auto _ : state) {
        // Starting again at zero makes the reported count that of one pass over the 10000 rays,
        // however many iterations are run.
        hits = 0;
        for (const auto& [from, dir] : rays) {
            if (bank.world->Raycast(from, dir, 30.0f)) ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["colliders"] = static_cast<double>(bank.world->colliders().size());
    state.counters["hits"] = hits;
    state.counters["rays/s"] =
        benchmark::Counter(10000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Raycast10000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TriggerFrame(benchmark::State& state) {
    Bank bank;
    const int customers = static_cast<int>(state.range(0));
    const int volumes = static_cast<int>(state.range(1));
    for (int i = 0; i < volumes; ++i) {
        auto& zone = bank.Place({bank.Uniform(-18, 18), 1, bank.Uniform(-13, 13)})
                         .AddComponent<vk::BoxCollider>();
        zone.SetSize({2, 2, 2});
        zone.SetIsTrigger(true);
    }
    // These pointers are kept while more customers are spawned, so a Transform has to stay at its
    // address as the scene grows.
    std::vector<vk::Transform*> walkers;
    std::vector<float> phases;
    for (int i = 0; i < customers; ++i) {
        vk::GameObject& o = bank.scene.Spawn("Customer");
        auto& c = o.AddComponent<vk::CapsuleCollider>();
        c.SetRadius(0.3f);
        c.SetHeight(1.8f);
        walkers.push_back(&o.transform());
        phases.push_back(bank.Uniform(0, 6.2832f));
    }
    std::size_t pairs = 0;
    float t = 0.0f;
    for (auto _ : state) {
        t += vk::Clock::kFixedStep;
        for (int i = 0; i < customers; ++i) {
            // The position is worked out afresh from t, so no error builds up. Adding i spreads
            // the crowd out, and the factors 16 and 12 keep it inside walls at 20 and 15.
            const float a = phases[i] + t * 0.2f;
            walkers[i]->SetLocalPosition(
                {16.0f * std::sin(a + i), 0.9f, 12.0f * std::sin(1.3f * a)});
        }
        bank.world->UpdateTriggers();
        pairs += bank.world->triggerPairCount();
    }
    // pairs sums the count over all the frames, so it is divided by the iterations to give the
    // mean for one frame.
    state.counters["pairs/frame"] =
        static_cast<double>(pairs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TriggerFrame)->Args({300, 50})->Unit(benchmark::kMicrosecond);

void BM_CharacterMove(benchmark::State& state) {
    Bank bank;
    vk::GameObject& player = bank.scene.Spawn("Player");
    player.transform().SetLocalPosition({0, 0.1f, 0});
    auto& cc = player.AddComponent<vk::CharacterController>();
    cc.SetCenter({0, 1, 0});
    float t = 0.0f;
    for (auto _ : state) {
        t += vk::Clock::kFixedStep;
        // The clock steps before the move, so each Move belongs to a new fixed step. The 0.06
        // downwards in every move keeps pressing the player towards the floor.
        bank.clock.AdvanceFixed();
        // Walks in wide circles, running into whatever is in the way.
        cc.Move(Vec3(std::sin(t * 0.3f), 0, std::cos(t * 0.3f)) * 0.09f + Vec3(0, -0.06f, 0));
    }
    benchmark::DoNotOptimize(player.transform().localPosition());
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

// A frame's queries with a crowd about: the customers all step, then the look ray, twenty
// other rays, an overlap test and the player's move. Args: customers, and 1 to test every
// collider instead of asking the grid (what queries did before it).
void BM_CrowdQueries(benchmark::State& state) {
    Bank bank;
    bank.world->SetScanAll(state.range(1) != 0);
    std::vector<vk::Transform*> walkers;
    std::vector<float> phases;
    for (int i = 0; i < state.range(0); ++i) {
        vk::GameObject& o = bank.scene.Spawn("Customer");
        auto& c = o.AddComponent<vk::CapsuleCollider>();
        c.SetRadius(0.3f);
        c.SetHeight(1.8f);
        o.transform().SetLocalPosition({bank.Uniform(-18, 18), 0.9f, bank.Uniform(-13, 13)});
        walkers.push_back(&o.transform());
        phases.push_back(bank.Uniform(0, 6.2832f));
    }
    vk::GameObject& player = bank.scene.Spawn("Player");
    player.transform().SetLocalPosition({0, 0.1f, 0});
    auto& cc = player.AddComponent<vk::CharacterController>();
    cc.SetCenter({0, 1, 0});
    // Each customer has already used three draws, so the rays differ from one crowd size to
    // another. For the same crowd, the grid run and the scan-all run get the same rays.
    std::vector<std::pair<Vec3, Vec3>> rays;
    // A ray starts 1.6 up and falls 0.2 for each unit across, so it meets the floor after 8 units,
    // within the range of 12, if nothing stops it sooner.
    for (int i = 0; i < 21; ++i) {
        const float yaw = bank.Uniform(0, 6.2832f);
        rays.emplace_back(Vec3(bank.Uniform(-18, 18), 1.6f, bank.Uniform(-13, 13)),
                          Vec3(std::sin(yaw), -0.2f, std::cos(yaw)));
    }
    float t = 0.0f;
    int hits = 0;
    for (auto _ : state) {
        t += vk::Clock::kFixedStep;
        bank.clock.AdvanceFixed();
        // Every customer moves before the first query, so the queries face colliders that have
        // changed since the last frame. Unlike the trigger benchmark, each step adds to the
        // current position, so where a customer stands depends on all its earlier steps.
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float a = t * 0.2f + phases[i];
            walkers[i]->SetLocalPosition(walkers[i]->localPosition() +
                                         Vec3(std::sin(a), 0, std::cos(a)) * 0.02f);
        }
        for (const auto& [from, dir] : rays) {
            if (bank.world->Raycast(from, dir, 12.0f)) ++hits;
        }
        hits += static_cast<int>(bank.world->OverlapSphere(rays[0].first, 1.5f).size());
        cc.Move(Vec3(std::sin(t * 0.3f), 0, std::cos(t * 0.3f)) * 0.09f + Vec3(0, -0.06f, 0));
    }
    benchmark::DoNotOptimize(hits);
    state.counters["colliders"] = static_cast<double>(bank.world->colliders().size());
}
// The product gives six runs: each crowd with the grid and with the full scan. With 0 customers
// the walking loop does nothing, which leaves the cost of the static scene.
BENCHMARK(BM_CrowdQueries)->ArgsProduct({{0, 30, 300}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
