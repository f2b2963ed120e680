// Reading and building a scene file of many plain objects (each with a static box collider),
// from 1 000 to 200 000: the time per object should stay flat as the count grows.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/log.h"
#include "platform/content/scene_loader.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_kinds.h"

namespace {

namespace fs = std::filesystem;

// One scene file per size, in a folder that goes when the program ends.
struct ContentFolder {
    fs::path root = fs::temp_directory_path() / ("vk-bench-objects-" + std::to_string(getpid()));
    ContentFolder() { fs::create_directories(root); }
    ~ContentFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path SceneWith(long count) {
        const fs::path file = root / ("objects-" + std::to_string(count) + ".json");
        if (fs::exists(file)) return file;
        std::ofstream out(file);
        out << "{\"objects\": [\n";
        for (long i = 0; i < count; ++i) {
            out << (i ? ",\n" : "") << "{\"name\": \"Crate" << i << "\", \"static\": true, "
                << "\"position\": [" << (i % 400) << ", 0, " << (i / 400) << "], "
                << "\"components\": [{\"type\": \"BoxCollider\"}]}";
        }
        out << "\n]}\n";
        return file;
    }
};

ContentFolder& Folder() {
    static ContentFolder folder;
    return folder;
}

void BM_LoadPlainObjects(benchmark::State& state) {
    vk::RegisterPhysicsComponents();
    const long count = state.range(0);
    const fs::path file = Folder().SceneWith(count);
    for (auto _ : state) {
        vk::Log log;
        vk::Clock clock;
        vk::Services services;
        services.log = &log;
        services.clock = &clock;
        vk::Scene scene("Objects", services);
        // Tearing the scene down is not loading it.
        const auto t0 = std::chrono::steady_clock::now();
        vk::LoadSceneFile(scene, Folder().root, file.filename());
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(scene.objects().size());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LoadPlainObjects)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
