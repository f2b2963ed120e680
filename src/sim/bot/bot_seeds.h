#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vk {

// "A-B" (or a single seed "A"): the seeds from A to B, both included.
struct SeedRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::uint64_t count() const { return last - first + 1; }
};
std::optional<SeedRange> ParseSeedRange(const std::string& text, std::string& problem);

// Games to run side by side for `seeds` seeds on `cpus` cores when --jobs is not given: no
// more than the seeds, and as many whole rounds of the cores as the seeds fill, each round a
// little over the cores rather than a last round that leaves most of them idle (24 seeds on
// 11 cores: 12 at a time, two rounds, not 11, 11 and then 2).
int DefaultSeedJobs(std::uint64_t seeds, int cpus);
// The cores this process may run on.
int UsableCpus();

struct BotSeedsOptions {
    SeedRange seeds;
    int jobs = 1;
    // Passed on to every game: "--days", "N", "--invariants", "--hash".
    std::vector<std::string> gameArgs;
    std::filesystem::path outDir;
};

// Plays each seed as its own `vaultkeeper-sim bot` process, `jobs` at a time, each writing
// OUT/seed-S.json and OUT/seed-S.log; then OUT/summary.json and a line per seed and a total on
// `out`, with the processor time the games took (what a busy machine does not change much). The
// games share nothing, so running them side by side gives each the result it would have alone.
// Returns 0 when every seed played every day, else 1.
int RunBotSeeds(const BotSeedsOptions& options, const std::filesystem::path& program,
                std::ostream& out, std::ostream& err);

}  // namespace vk
