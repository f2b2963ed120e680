#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// A command's words after its name: `--name VALUE` (or `--name=VALUE`), `--flag`, and the rest.
struct SimOptions {
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> flags;
    std::vector<std::string> positional;

    const std::string* Value(std::string_view name) const;
    bool Flag(std::string_view name) const { return flags.count(name) != 0; }
};

// Refuses unknown options, a missing value and an option given twice; the message is one line.
std::optional<std::string> ParseSimOptions(const std::vector<std::string>& words,
                                           const std::set<std::string_view>& valued,
                                           const std::set<std::string_view>& flags,
                                           SimOptions& out);

// Reads "--seed" into `seed` when given; the problem in words when its value is not a seed.
std::optional<std::string> ReadSeedOption(const SimOptions& opts, std::uint64_t& seed);

// Threads for the walkers' crowd in one game: "--crowd-threads N" (1 to kMaxCrowdThreads) when
// given, else 1. Any number plays the same game; more pay off only for crowds of dozens of
// walkers (a bank's few gain nothing). The problem in words when the value is not such a number.
constexpr int kMaxCrowdThreads = 64;
std::optional<std::string> ReadCrowdThreadsOption(const SimOptions& opts, int& threads);

}  // namespace vk
