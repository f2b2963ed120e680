/*
 * Sorts a command's words into valued options, flags and positional words, then reads the numeric
 * options out of the result. ParseSimOptions comes first and keeps values as plain text; the Read
 * functions check their ranges. Problems come back as text, and an empty result means success.
 */
#include "sim/lib/sim_options.h"

#include "sim/lib/scenario_numbers.h"

namespace vk {

// The pointer leads into `values`, so it lasts only as long as this object and that entry.
const std::string* SimOptions::Value(std::string_view name) const {
    auto it = values.find(name);
    return it == values.end() ? nullptr : &it->second;
}

std::optional<std::string> ParseSimOptions(const std::vector<std::string>& words,
                                           const std::set<std::string_view>& valued,
                                           const std::set<std::string_view>& flags,
                                           SimOptions& out) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (!w.starts_with("--")) {
            out.positional.push_back(w);
            continue;
        }
        const std::size_t eq = w.find('=');
        // Without "=" the position is npos and the name is the whole word; "--seed=7" gives
        // "--seed" and later "7".
        const std::string name = w.substr(0, eq);
        if (flags.count(name)) {
            if (eq != std::string::npos) return name + " takes no value";
            // Repeating a flag is harmless, unlike repeating a valued option.
            out.flags.insert(name);
            continue;
        }
        if (!valued.count(name)) return "unknown option " + name;
        if (out.values.count(name)) return name + " is given twice";
        if (eq != std::string::npos) {
            out.values[name] = w.substr(eq + 1);
        } else if (i + 1 < words.size()) {
            // Takes the next word whatever it looks like, even one starting with "--", and steps
            // past it.
            out.values[name] = words[++i];
        } else {
            return name + " needs a value";
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadSeedOption(const SimOptions& opts, std::uint64_t& seed) {
    const std::string* s = opts.Value("--seed");
    // When the option is absent, `seed` keeps the caller's default.
    if (!s) return std::nullopt;
    auto n = ParseScenarioSeed(*s);
    if (!n)
        return "--seed must be a whole number from 0 to 18446744073709551615, got \"" + *s + "\"";
    seed = *n;
    return std::nullopt;
}

std::optional<std::string> ReadCrowdThreadsOption(const SimOptions& opts, int& threads) {
    const std::string* s = opts.Value("--crowd-threads");
    if (!s) {
        threads = 1;
        return std::nullopt;
    }
    auto n = ParseScenarioNumber(*s);
    // The range is tested before the cast, which is undefined for a double too large for int. The
    // cast then catches fractions: 2.5 becomes 2, which differs.
    if (!n || *n < 1 || *n > kMaxCrowdThreads || static_cast<int>(*n) != *n) {
        return "--crowd-threads must be a whole number from 1 to " +
               std::to_string(kMaxCrowdThreads) + ", got \"" + *s + "\"";
    }
    threads = static_cast<int>(*n);
    return std::nullopt;
}

}  // namespace vk
