// Navigation on a bank-sized floor (40 x 30 m with walls, doorways, counters and desks): the
// mesh build, and one crowd step with 10 to 1000 agents walking to random points.
#include <DetourObstacleAvoidance.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/nav/avoidance_sampler.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_world.h"

namespace {

using vk::NavBox;
using vk::Vec3;

NavBox Box(Vec3 center, Vec3 size) {
    NavBox b;
    b.center = center;
    b.halfExtents = size * 0.5f;
    return b;
}

// Walls 3 m tall and 0.2 m thick; a wall along x from x0 to x1 at z, leaving the given doorways.
void WallAlongX(std::vector<NavBox>& out, float z, float x0, float x1,
                std::vector<std::pair<float, float>> doors) {
    float from = x0;
    doors.emplace_back(x1, x1);
    for (auto [d0, d1] : doors) {
        if (d0 > from) out.push_back(Box({(from + d0) * 0.5f, 1.5f, z}, {d0 - from, 3.0f, 0.2f}));
        from = d1;
    }
}

void WallAlongZ(std::vector<NavBox>& out, float x, float z0, float z1,
                std::vector<std::pair<float, float>> doors) {
    float from = z0;
    doors.emplace_back(z1, z1);
    for (auto [d0, d1] : doors) {
        if (d0 > from) out.push_back(Box({x, 1.5f, (from + d0) * 0.5f}, {0.2f, 3.0f, d0 - from}));
        from = d1;
    }
}

vk::NavBuildInput Bank() {
    vk::NavBuildInput in;
    in.walkable.push_back(Box({0, -0.25f, 0}, {40, 0.5f, 30}));
    auto& o = in.obstacles;
    // Outer walls with the front door.
    WallAlongX(o, -15, -20, 20, {{-1.5f, 1.5f}});
    WallAlongX(o, 15, -20, 20, {});
    WallAlongZ(o, -20, -15, 15, {});
    WallAlongZ(o, 20, -15, 15, {});
    // The counter line splitting the hall from the back offices, with two gates.
    WallAlongX(o, 4, -20, 20, {{-12, -10.8f}, {10.8f, 12}});
    for (int i = 0; i < 8; ++i)
        o.push_back(Box({-8.0f + 2.3f * static_cast<float>(i), 0.55f, 3.3f}, {1.8f, 1.1f, 0.8f}));
    // Offices and the vault behind, each with a door.
    WallAlongZ(o, -8, 4, 15, {{8, 9.2f}});
    WallAlongZ(o, 8, 4, 15, {{8, 9.2f}});
    WallAlongX(o, 10, 8, 20, {{13, 14.2f}});
    for (int i = 0; i < 3; ++i)
        o.push_back(Box({-16.0f + 3.5f * static_cast<float>(i), 0.4f, 11}, {1.6f, 0.8f, 0.8f}));
    for (int i = 0; i < 4; ++i)
        o.push_back(Box({-4.5f + 3.0f * static_cast<float>(i), 0.4f, 9}, {1.4f, 0.8f, 0.7f}));
    // The hall: pillars, benches, queue rails and the customer desks.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 2; ++j) {
            o.push_back(Box({-15.0f + 10.0f * static_cast<float>(i), 1.5f,
                             -9.0f + 8.0f * static_cast<float>(j)},
                            {0.6f, 3.0f, 0.6f}));
        }
    }
    for (int i = 0; i < 3; ++i)
        o.push_back(
            Box({-16.0f, 0.25f, -10.0f + 4.0f * static_cast<float>(i)}, {0.5f, 0.5f, 2.4f}));
    for (int i = 0; i < 4; ++i)
        o.push_back(Box({-4.0f + 2.0f * static_cast<float>(i), 0.5f, -3.0f}, {0.1f, 1.0f, 5.0f}));
    for (int i = 0; i < 3; ++i)
        o.push_back(Box({10.0f + 3.0f * static_cast<float>(i), 0.55f, -8.0f}, {1.6f, 1.1f, 0.8f}));
    return in;
}

struct World {
    explicit World(int stride = 1, int threads = 1)
        : crowdStepFrames(stride), crowdThreads(threads) {}
    int crowdStepFrames;
    int crowdThreads;
    vk::Log log;
    vk::Clock clock;
    vk::Services services = [this] {
        vk::Services s;
        s.log = &log;
        s.clock = &clock;
        s.crowdStepFrames = crowdStepFrames;
        s.crowdThreads = crowdThreads;
        return s;
    }();
    vk::Scene scene{"Bench", services};
    vk::NavigationWorld& nav = scene.System<vk::NavigationWorld>();
    std::mt19937 rng{12345};

    Vec3 RandomPoint() {
        std::uniform_real_distribution<float> x(-19.5f, 19.5f);
        std::uniform_real_distribution<float> z(-14.5f, 14.5f);
        while (true) {
            if (auto p = nav.NearestPoint({x(rng), 0.0f, z(rng)}, 0.5f)) return *p;
        }
    }
};

// The argument is the cell size in centimetres; 15 is the default.
void BM_NavBuildBank(benchmark::State& state) {
    World w;
    w.nav.settings().cellSize = static_cast<float>(state.range(0)) / 100.0f;
    const vk::NavBuildInput bank = Bank();
    for (auto _ : state) benchmark::DoNotOptimize(w.nav.Build(bank));
    state.counters["obstacles"] = static_cast<double>(bank.obstacles.size());
    state.counters["triangles"] = static_cast<double>(w.nav.DebugTriangles().size() / 3);
}
BENCHMARK(BM_NavBuildBank)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond);

// A bank full of agents walking to random points, each sent on once near its end.
struct WalkingCrowd {
    WalkingCrowd(int agents, int framesPerStep, bool fullSteering, int threads = 1)
        : w(framesPerStep, threads) {
        if (fullSteering) w.nav.settings().largeCrowdAgents = 0;
        built = w.nav.Build(Bank());
        if (!built) return;
        for (int i = 0; i < agents; ++i) {
            vk::GameObject& o = w.scene.CreateObject("Agent" + std::to_string(i));
            o.transform().SetPosition(w.RandomPoint());
            all.push_back(&o.AddComponent<vk::NavMeshAgent>());
            w.scene.Awaken(o);
            all.back()->SetDestination(w.RandomPoint());
        }
        for (int f = 0; f < 120; ++f) w.nav.Step(vk::Clock::kFixedStep);
    }

    void Retarget() {
        for (vk::NavMeshAgent* a : all) {
            if (!a->pathPending() && a->remainingDistance() < 0.5f)
                a->SetDestination(w.RandomPoint());
        }
    }

    float MeanSpeed() const {
        float speed = 0.0f;
        for (const vk::NavMeshAgent* a : all) speed += glm::length(a->velocity());
        return speed / static_cast<float>(all.size());
    }

    // Bodies sunk more than 5 cm into each other.
    int Overlapping() const {
        int n = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Vec3 p = all[i]->transform().position();
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const Vec3 q = all[j]->transform().position();
                const float reach = all[i]->radius + all[j]->radius - 0.05f;
                const float dx = p.x - q.x;
                const float dz = p.z - q.z;
                if (dx * dx + dz * dz < reach * reach && std::abs(p.y - q.y) < 1.0f) ++n;
            }
        }
        return n;
    }

    World w;
    bool built = false;
    std::vector<vk::NavMeshAgent*> all;
};

// One frame's crowd step; range(1) is the fast-forward's frames per step (1: every frame, the
// game), so the time is the average over the frames that step and those that only add up.
// Crowds above the large-crowd size steer the lighter way unless fullSteering; the counter
// large_crowd says which way was measured. How well they walk (mean speed, bodies sunk into
// each other) is sampled on a twin crowd over the same 300 frames every run, so it compares
// between runs and builds whatever the number of timed frames.
void CrowdStep(benchmark::State& state, bool fullSteering) {
    const int n = static_cast<int>(state.range(0));
    const int framesPerStep = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    double speed = 0.0;
    double overlapping = 0.0;
    {
        WalkingCrowd twin(n, framesPerStep, fullSteering);
        if (!twin.built) {
            state.SkipWithError("the bank did not build");
            return;
        }
        for (int f = 1; f <= 300; ++f) {
            twin.w.nav.Step(vk::Clock::kFixedStep);
            if (f % 60 == 0) twin.Retarget();
            if (f % 30 == 0) {
                speed += twin.MeanSpeed() / 10.0;
                overlapping += twin.Overlapping() / 10.0;
            }
        }
    }
    WalkingCrowd c(n, framesPerStep, fullSteering, threads);
    int frame = 0;
    for (auto _ : state) {
        c.w.nav.Step(vk::Clock::kFixedStep);
        if (++frame % 60 == 0) {
            state.PauseTiming();
            c.Retarget();
            state.ResumeTiming();
        }
    }
    // Shows the crowd is walking, not jammed.
    state.counters["mean_speed"] = speed;
    state.counters["overlapping_pairs"] = overlapping;
    state.counters["agents"] = static_cast<double>(n);
    state.counters["threads"] = static_cast<double>(c.w.nav.crowdThreads());
    state.counters["large_crowd"] = c.w.nav.steersAsLargeCrowd() ? 1.0 : 0.0;
    state.counters["per_agent"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The crowd walks differently as it spreads out, so every run times the same ten seconds.
constexpr int kCrowdFrames = 600;

void BM_NavCrowdStep(benchmark::State& state) {
    CrowdStep(state, false);
}

// The same crowds, every one steered as fully as the bank's.
void BM_NavCrowdStepFullSteering(benchmark::State& state) {
    CrowdStep(state, true);
}

BENCHMARK(BM_NavCrowdStepFullSteering)
    ->ArgNames({"agents", "frames_per_step", "threads"})
    ->Args({1000, 1, 1})
    ->Args({1000, 1, 4})
    ->Args({1000, 3, 1})
    ->Iterations(kCrowdFrames)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_NavCrowdStep)
    ->ArgNames({"agents", "frames_per_step", "threads"})
    ->Args({10, 1, 1})
    ->Args({30, 1, 1})
    ->Args({30, 1, 2})
    ->Args({30, 1, 4})
    ->Args({50, 1, 1})
    ->Args({100, 1, 1})
    ->Args({100, 1, 4})
    ->Args({200, 1, 1})
    ->Args({1000, 1, 1})
    ->Args({1000, 1, 4})
    ->Args({1000, 2, 1})
    ->Args({1000, 3, 1})
    ->Args({1000, 3, 4})
    ->Iterations(kCrowdFrames)
    ->Unit(benchmark::kMicrosecond);

// Choosing one agent's velocity, with the crowd's settings: the library's query against ours,
// over the same 2000 scenes. Two mixes: a crowded one (up to 6 neighbours within 1.2 m, 3 to 8
// walls within 2 m, heading and velocity unrelated) and one like a bot day's (0 to 3
// neighbours 1.2-3.5 m away, 0 to 8 walls 0.5-3.7 m away and 0.15-8 m long, walking at about
// the wanted velocity, one agent in ten standing).
struct AvoidScene {
    float pos[3], vel[3], dvel[3];
    float vmax;
    int circles, segments;
    float circle[6][9];
    float segment[8][6];
};

AvoidScene CrowdedScene(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    AvoidScene k{};
    k.vmax = 2.0f;
    for (int i = 0; i < 3; ++i) {
        k.pos[i] = i == 1 ? 0.0f : u(rng) * 10.0f;
        k.vel[i] = i == 1 ? 0.0f : u(rng) * 1.5f;
        k.dvel[i] = i == 1 ? 0.0f : u(rng) * 2.0f;
    }
    k.circles = static_cast<int>(rng() % 7);
    k.segments = 3 + static_cast<int>(rng() % 6);
    for (int i = 0; i < k.circles; ++i) {
        for (float& f : k.circle[i]) f = u(rng);
        k.circle[i][0] = k.pos[0] + k.circle[i][0] * 1.2f;
        k.circle[i][1] = 0.0f;
        k.circle[i][2] = k.pos[2] + k.circle[i][2] * 1.2f;
    }
    for (int i = 0; i < k.segments; ++i) {
        for (float& f : k.segment[i]) f = u(rng) * 2.0f;
        for (int j : {0, 3}) k.segment[i][j] += k.pos[0];
        for (int j : {2, 5}) k.segment[i][j] += k.pos[2];
    }
    return k;
}

AvoidScene BankScene(std::mt19937& rng, bool standing) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
    AvoidScene k{};
    k.pos[0] = 10.0f * (unit(rng) - 0.5f);
    k.pos[2] = 10.0f * (unit(rng) - 0.5f);
    k.vmax = standing ? 0.0f : 2.2f;
    const float heading = turn(rng);
    const float speed = standing ? 0.0f : k.vmax * (0.8f + 0.2f * unit(rng));
    k.dvel[0] = speed * std::cos(heading);
    k.dvel[2] = speed * std::sin(heading);
    const bool steady = rng() % 2 == 0;  // half of them walk exactly as wanted
    k.vel[0] = k.dvel[0] + (steady ? 0.0f : 0.2f * (unit(rng) - 0.5f));
    k.vel[2] = k.dvel[2] + (steady ? 0.0f : 0.2f * (unit(rng) - 0.5f));
    k.circles = static_cast<int>(rng() % 4);
    k.segments = static_cast<int>(rng() % 9);
    for (int i = 0; i < k.circles; ++i) {
        const float at = turn(rng), away = 1.2f + 2.3f * unit(rng);
        const float dir = turn(rng), pace = 2.2f * unit(rng);
        float* c = k.circle[i];
        c[0] = k.pos[0] + away * std::cos(at);
        c[2] = k.pos[2] + away * std::sin(at);
        c[3] = c[6] = pace * std::cos(dir);
        c[5] = c[8] = pace * std::sin(dir);
    }
    for (int i = 0; i < k.segments; ++i) {
        const float at = turn(rng), away = 0.5f + 3.2f * unit(rng);
        const float along = turn(rng), half = 0.5f * (0.15f + 7.85f * unit(rng) * unit(rng));
        const float mx = k.pos[0] + away * std::cos(at), mz = k.pos[2] + away * std::sin(at);
        float* s = k.segment[i];
        s[0] = mx - half * std::cos(along);
        s[2] = mz - half * std::sin(along);
        s[3] = mx + half * std::cos(along);
        s[5] = mz + half * std::sin(along);
    }
    return k;
}

std::vector<AvoidScene> AvoidScenes(bool bankLike) {
    std::mt19937 rng(5);
    std::vector<AvoidScene> scenes(2000);
    for (std::size_t i = 0; i < scenes.size(); ++i)
        scenes[i] = bankLike ? BankScene(rng, i % 10 == 0) : CrowdedScene(rng);
    return scenes;
}

dtObstacleAvoidanceParams CrowdAvoidance() {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 3;
    return p;
}

void BM_AvoidanceLibrary(benchmark::State& state) {
    const std::vector<AvoidScene> scenes = AvoidScenes(state.range(0) != 0);
    const dtObstacleAvoidanceParams params = CrowdAvoidance();
    dtObstacleAvoidanceQuery* q = dtAllocObstacleAvoidanceQuery();
    q->init(6, 8);
    for (auto _ : state) {
        for (const AvoidScene& k : scenes) {
            q->reset();
            for (int i = 0; i < k.circles; ++i)
                q->addCircle(k.circle[i], 0.3f, k.circle[i] + 3, k.circle[i] + 6);
            for (int i = 0; i < k.segments; ++i) q->addSegment(k.segment[i], k.segment[i] + 3);
            float nvel[3];
            q->sampleVelocityAdaptive(k.pos, 0.3f, k.vmax, k.vel, k.dvel, nvel, &params);
            benchmark::DoNotOptimize(nvel);
        }
    }
    dtFreeObstacleAvoidanceQuery(q);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scenes.size()));
}
BENCHMARK(BM_AvoidanceLibrary)->ArgName("bank")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AvoidanceOurs(benchmark::State& state) {
    const std::vector<AvoidScene> scenes = AvoidScenes(state.range(0) != 0);
    const dtObstacleAvoidanceParams params = CrowdAvoidance();
    vk::AvoidanceSampler s;
    for (auto _ : state) {
        for (const AvoidScene& k : scenes) {
            s.Reset();
            for (int i = 0; i < k.circles; ++i)
                s.AddCircle(k.circle[i], 0.3f, k.circle[i] + 3, k.circle[i] + 6);
            for (int i = 0; i < k.segments; ++i) s.AddSegment(k.segment[i], k.segment[i] + 3);
            float nvel[3];
            s.Sample(k.pos, 0.3f, k.vmax, k.vel, k.dvel, nvel, params);
            benchmark::DoNotOptimize(nvel);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scenes.size()));
}
BENCHMARK(BM_AvoidanceOurs)->ArgName("bank")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
