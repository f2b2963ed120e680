// Cost of one save flush: the game flushes after most writes, so this runs many times a minute.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

class ScratchDir {
  public:
    ScratchDir()
        : path_(fs::temp_directory_path() / ("vk-bench-store-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Each iteration changes `state.range(0)` keys (in a save holding 200) and flushes them.
void BM_FlushChangedKeys(benchmark::State& state) {
    ScratchDir dir;
    auto store = vk::SqliteStore::Open(dir.path() / "save.sqlite3");
    for (int i = 0; i < 200; ++i) store->StoreInt("filler" + std::to_string(i), i);
    const int changed = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < changed; ++i) keys.push_back("key" + std::to_string(i));
    if (!store->Flush()) state.SkipWithError("initial flush failed");

    std::int32_t generation = 0;
    for (auto _ : state) {
        ++generation;
        for (const std::string& key : keys) store->StoreInt(key, generation);
        if (!store->Flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * changed);
}
BENCHMARK(BM_FlushChangedKeys)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
