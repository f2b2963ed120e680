/*
 * Plays a range of seeds by running one game process per seed, several at a time, and gathers
 * their results. Each child writes a JSON report and a log under names derived from its seed, and
 * the parent learns of its end through wait4, then reads the report and starts the next seed.
 * Results are sorted by seed, printed one line each, and totalled into summary.json. The small
 * helpers above treat a missing or broken report as a result to be shown, so one failed game does
 * not end the batch.
 */
#include "sim/bot/bot_seeds.h"

#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/base/json.h"

// Passed to posix_spawn so that the games inherit this process's environment.
extern char** environ;

namespace vk {
namespace {

// Accepts plain digits only, without sign or spaces. The limit of 19 digits rules out overflow:
// the largest such number, 9999999999999999999, is below the 64-bit maximum of about 1.8e19, so no
// check is needed in the loop.
std::optional<std::uint64_t> ParseSeed(const std::string& s) {
    if (s.empty() || s.size() > 19) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return v;
}

struct SeedResult {
    std::uint64_t seed = 0;
    // For a process ended by a signal this is 128 plus the signal's number, as shells report it.
    int exitCode = -1;
    double wallSeconds = 0.0;  // of the whole process, load included
    double cpuSeconds = 0.0;   // user and system time of the process
    Json report;               // null when the game wrote none
};

// Spawn, the stale-file removal, the reading back and the summary all take the name from here, so
// they agree on the file.
std::filesystem::path ReportPath(const std::filesystem::path& dir, std::uint64_t seed) {
    return dir / ("seed-" + std::to_string(seed) + ".json");
}
std::filesystem::path LogPath(const std::filesystem::path& dir, std::uint64_t seed) {
    return dir / ("seed-" + std::to_string(seed) + ".log");
}

// Starts one game with its output in its log; the arguments go straight to the program, never
// through a shell.
pid_t Spawn(const std::filesystem::path& program, const BotSeedsOptions& o, std::uint64_t seed,
            std::string& error) {
    std::vector<std::string> args = {program.string(),
                                     "bot",
                                     "--seed",
                                     std::to_string(seed),
                                     "--quiet",
                                     "--report",
                                     ReportPath(o.outDir, seed).string()};
    // The caller's own arguments go last, after the fixed ones.
    args.insert(args.end(), o.gameArgs.begin(), o.gameArgs.end());
    std::vector<char*> argv;
    // These pointers refer to the strings inside args, so args must be complete before this loop
    // and outlive the spawn call; adding to it later could move the strings.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log = LogPath(o.outDir, seed).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order added: standard output is opened on the log first, then
    // standard error is made a copy of it. Swapped, the errors would go to the parent's old
    // output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so rc is what strerror gets, not errno.
    if (rc != 0) {
        error = "cannot start " + program.string() + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

Json ReadReport(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // No file gives null and unparsable text gives a discarded value. Neither is an object, so the
    // callers' is_object test covers both.
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);  // a broken one reads as discarded
}

// Anything but an object holding a number under the key counts as 0, so a failed game's report can
// be added to the totals without a check.
double Number(const Json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<double>() : 0.0;
}

std::string Line(const SeedResult& r) {
    std::ostringstream s;
    s << "seed " << r.seed << ": ";
    if (!r.report.is_object()) {
        s << "no report (exit " << r.exitCode << ")";
        return s.str();
    }
    const Json& j = r.report;
    const bool finished = j.value("finished", false);
    char speed[64];
    std::snprintf(speed, sizeof speed, "%.0fx real time", Number(j, "speedup"));
    // The count is of the day entries in the report, which are the completed days.
    s << (j.contains("days") && j["days"].is_array() ? j["days"].size() : 0) << " days, "
      << static_cast<long long>(Number(j, "servedTotal")) << " served, " << speed;
    if (j.contains("hash") && j["hash"].is_string()) s << ", hash " << j["hash"].get<std::string>();
    if (!finished) s << "; stopped: " << j.value("stopReason", std::string("?"));
    if (r.exitCode != 0) s << " (exit " << r.exitCode << ")";
    return s.str();
}

// Writes a neighbouring temporary file and renames it over the target, so a failed write leaves an
// earlier summary as it was. The inner block closes the stream before the rename, and flush brings
// out write errors such as a full disk while they can still be returned.
bool WriteText(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << text;
        if (!f.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

double CpuSeconds(const rusage& u) {
    auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return s(u.ru_utime) + s(u.ru_stime);
}

}  // namespace

// Picks the job count that fills whole rounds instead of leaving a short last one. With 10 seeds
// on 4 cores, rounds is 10 / 4 = 2 and jobs is 10 / 2 = 5: two rounds of five, where four jobs
// would need a third round for two seeds. With 3 seeds on 8 cores it is one round of 3. The result
// lies between 1 and 256.
int DefaultSeedJobs(std::uint64_t seeds, int cpus) {
    const std::uint64_t cores = static_cast<std::uint64_t>(std::max(1, cpus));
    const std::uint64_t rounds = std::max<std::uint64_t>(1, seeds / cores);
    const std::uint64_t jobs = (std::max<std::uint64_t>(1, seeds) + rounds - 1) / rounds;
    return static_cast<int>(std::min<std::uint64_t>(jobs, 256));
}

int UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts the processors this process may run on, which can be fewer than the
    // machine has. The fallback is raised to at least 1, because hardware_concurrency may return
    // 0.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::optional<SeedRange> ParseSeedRange(const std::string& text, std::string& problem) {
    const std::size_t dash = text.find('-');
    // Without a dash substr takes the whole text, so "5" means the range 5 to 5. Only the first
    // dash splits: in "1-2-3" the second half is "2-3", which ParseSeed refuses, as it does the
    // empty half of "7-" or "-7".
    const std::optional<std::uint64_t> a = ParseSeed(text.substr(0, dash));
    const std::optional<std::uint64_t> b =
        dash == std::string::npos ? a : ParseSeed(text.substr(dash + 1));
    if (!a || !b) {
        problem = "--seeds must be A-B with whole numbers A <= B, got \"" + text + "\"";
        return std::nullopt;
    }
    if (*b < *a) {
        problem = "--seeds must run upwards (A <= B), got \"" + text + "\"";
        return std::nullopt;
    }
    return SeedRange{*a, *b};
}

// Returns 0 only when every seed succeeded and the summary was written.
int RunBotSeeds(const BotSeedsOptions& o, const std::filesystem::path& program, std::ostream& out,
                std::ostream& err) {
    std::error_code ec;
    std::filesystem::create_directories(o.outDir, ec);
    if (ec) {
        err << "vaultkeeper-sim bot: cannot make " << o.outDir.string() << ": " << ec.message()
            << '\n';
        return 1;
    }
    using SteadyClock = std::chrono::steady_clock;
    const SteadyClock::time_point batchStart = SteadyClock::now();
    // The games now running, by process id, with the seed and start time. Its size is what
    // startMore holds against o.jobs.
    std::map<pid_t, std::pair<std::uint64_t, SteadyClock::time_point>> running;
    std::vector<SeedResult> results;
    std::uint64_t next = o.seeds.first;
    bool spawnFailed = false;
    // Tops the running games up to the job limit. It is called once at the start and again after
    // each game ends, so a free slot is filled at once and no round waits for its slowest game.
    auto startMore = [&] {
        while (!spawnFailed && next <= o.seeds.last && static_cast<int>(running.size()) < o.jobs) {
            std::filesystem::remove(ReportPath(o.outDir, next), ec);  // never read a stale one
            std::string error;
            const pid_t pid = Spawn(program, o, next, error);
            if (pid < 0) {
                err << "vaultkeeper-sim bot: " << error << '\n';
                // Ends all further starts, while the games already running are still waited for
                // and reported. The seeds left over are counted as failed at the end.
                spawnFailed = true;
                break;
            }
            running[pid] = {next, SteadyClock::now()};
            if (next == o.seeds.last) {
                next = o.seeds.last + 1;
                if (next == 0) break;  // the last seed there is
            } else {
                ++next;
            }
        }
    };
    startMore();
    while (!running.empty()) {
        int status = 0;
        rusage usage{};
        // Waits for whichever child ends next and also yields that child's own processor use,
        // which waitpid would not give.
        const pid_t pid = ::wait4(-1, &status, 0, &usage);
        if (pid < 0) {
            // A signal interrupting the wait is no reason to stop; any other error ends the loop,
            // and games still running then count as missing.
            if (errno == EINTR) continue;
            break;
        }
        auto it = running.find(pid);
        // A child that startMore did not start has no seed, so it is passed over.
        if (it == running.end()) continue;
        SeedResult r;
        r.seed = it->second.first;
        r.wallSeconds =
            std::chrono::duration<double>(SteadyClock::now() - it->second.second).count();
        r.cpuSeconds = CpuSeconds(usage);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.report = ReadReport(ReportPath(o.outDir, r.seed));
        running.erase(it);
        results.push_back(std::move(r));
        startMore();
    }
    const double batchWall = std::chrono::duration<double>(SteadyClock::now() - batchStart).count();
    // Games end in varying order; sorting makes the printed lines and the summary list follow the
    // seeds.
    std::sort(results.begin(), results.end(),
              [](const SeedResult& a, const SeedResult& b) { return a.seed < b.seed; });

    double game = 0.0;
    double cpu = 0.0;
    int failed = 0;
    Json seeds = Json::array();
    for (const SeedResult& r : results) {
        out << Line(r) << '\n';
        // A clean exit is not enough: the report must be readable and say that all the days were
        // played.
        const bool ok =
            r.exitCode == 0 && r.report.is_object() && r.report.value("finished", false);
        if (!ok) ++failed;
        game += Number(r.report, "gameSeconds");
        cpu += r.cpuSeconds;
        Json entry{{"seed", r.seed},
                   {"exitCode", r.exitCode},
                   {"ok", ok},
                   {"processWallSeconds", r.wallSeconds},
                   {"processCpuSeconds", r.cpuSeconds},
                   {"report", ReportPath(o.outDir, r.seed).filename().string()},
                   {"log", LogPath(o.outDir, r.seed).filename().string()}};
        if (r.report.is_object()) {
            entry["gameSeconds"] = Number(r.report, "gameSeconds");
            entry["servedTotal"] = Number(r.report, "servedTotal");
            entry["finished"] = r.report.value("finished", false);
            if (r.report.contains("hash")) entry["hash"] = r.report["hash"];
        }
        seeds.push_back(entry);
    }
    // Seeds with no result, either not started or not waited for. In a range of 10 with 4 results
    // this adds 6 to the failures.
    const std::uint64_t missing = o.seeds.count() - results.size();
    failed += static_cast<int>(missing);
    // The first rate is for the batch as a whole, the second per second of processor time. Ten
    // games of 600 s make 6000 game seconds: in 60 s of wall time that is 100, and over 240
    // processor seconds it is 25.
    const double aggregate = batchWall > 0.0 ? game / batchWall : 0.0;
    const double perCpu = cpu > 0.0 ? game / cpu : 0.0;
    Json summary{{"seeds", seeds},
                 {"jobs", o.jobs},
                 {"played", results.size()},
                 {"failed", failed},
                 {"gameSeconds", game},
                 {"wallSeconds", batchWall},
                 {"aggregateSpeedup", aggregate},
                 {"cpuSeconds", cpu},
                 {"cpus", UsableCpus()},
                 {"gameSecondsPerCpuSecond", perCpu}};
    char line[256];
    std::snprintf(line, sizeof line,
                  "seeds %llu-%llu: %d of %llu failed; %.1f game s in %.2f wall s on %d jobs "
                  "(%.0fx real time in all); %.1f processor s, %.0fx real time per busy core",
                  static_cast<unsigned long long>(o.seeds.first),
                  static_cast<unsigned long long>(o.seeds.last), failed,
                  static_cast<unsigned long long>(o.seeds.count()), game, batchWall, o.jobs,
                  aggregate, cpu, perCpu);
    out << line << '\n';
    if (!WriteText(o.outDir / "summary.json", summary.dump(2) + "\n")) {
        err << "vaultkeeper-sim bot: cannot write " << (o.outDir / "summary.json").string() << '\n';
        return 1;
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace vk
