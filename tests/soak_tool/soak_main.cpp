// vk-soak: the kill-and-resume check over many games at once. Each lane plays the bot on a save
// of its own, kills it with SIGKILL at a random moment, checks the save as the game would open
// it (nothing set aside, growing totals never back, money whole and not negative), then resumes
// the game from it for a second of play under the bank's rules, and goes again.
//
//   vk-soak SIM_PROGRAM CONTENT_DIR [--kills N] [--jobs J] [--seed S] [--dir DIR]

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/sqlite_store.h"

// POSIX leaves it to the program to declare this; Spawn copies it for the child.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Between two kills these may stay or rise but not fall. Lane makes that comparison.
const char* const kGrowing[] = {"DayCount",    "CurrentLevel", "num",          "Ticket",
                                "StartAmount", "Deposit_Cus",  "Withdraw_Cus", "Loan_Cus",
                                "C_Deposit",   "C_Withdraw",   "UsedCash",     "WidraFee"};
// These may rise and fall, but not below zero.
const char* const kMoneyKeys[] = {"DepositMoney", "WithdrawMoney", "LoanMoney", "LoanRecMoney",
                                  "BillsMoney",   "VaultMoney",    "CashInHand"};

struct Settings {
    std::string sim;
    std::string content;
    int kills = 1000;
    // Zero stands for one game per hardware thread, which main fills in.
    int jobs = 0;
    unsigned seed = 20240611u;
    // When left empty, main makes a temporary folder and removes it after a run without failures.
    fs::path dir;
};

// Shared by all lanes. The lock guards the plain fields; the atomic kill count is raised without
// it. main reads the plain fields without the lock, which holds only because it has joined every
// lane first.
struct Totals {
    std::mutex lock;
    std::atomic<int> kills{0};
    std::atomic<int> failures{0};
    double slowestResumeMs = 0.0;
    double resumeMsSum = 0.0;
    int resumes = 0;
    std::vector<std::string> problems;

    void Fail(const std::string& what) {
        std::lock_guard<std::mutex> hold(lock);
        ++failures;
        // Failures past the twentieth are still counted, but their texts are dropped to keep the
        // report short.
        if (problems.size() < 20) problems.push_back(what);
    }
    void Resumed(double ms) {
        std::lock_guard<std::mutex> hold(lock);
        slowestResumeMs = std::max(slowestResumeMs, ms);
        resumeMsSum += ms;
        ++resumes;
    }
};

// Starts a program with its output in the log and returns its process id, or 0 if it could not
// start. The caller has to Reap the id. The first argument is used as a path as it stands, with no
// search through PATH.
pid_t Spawn(const Settings& s, const std::vector<std::string>& argv, const fs::path& log) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    envStrings.push_back("VAULTKEEPER_CONTENT=" + s.content);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Taken only once envStrings is complete: a later push_back could move the strings and leave
    // these pointers dangling.
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The log is emptied at each start, so it holds only the latest program's output.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Has to follow the opening above, since it points the error output at whatever output 1 is by
    // then.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so zero means success.
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// Waits for the process to end and gives its exit code, or 128 plus the signal number: SIGKILL is
// 9, so a killed game gives 137. A wait interrupted by a signal is taken up again; any other
// failure gives -1.
int Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Keeps the last 400 bytes, where the reason for an early end is most likely to be. A log that
// cannot be read gives an empty text.
std::string Tail(const fs::path& log) {
    std::ifstream in(log);
    std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return all.size() > 400 ? all.substr(all.size() - 400) : all;
}

// The save as the game opens it; a problem when it had to be set aside or breaks a rule.
std::map<std::string, int> ReadSave(const fs::path& path, std::string& problem) {
    std::map<std::string, int> keys;
    std::string notice;
    try {
        auto store = vk::SqliteStore::Open(path, vk::StoreOpenMode::SetAsideDamaged, &notice);
        for (const char* k : kGrowing) keys[k] = store->LoadInt(k, 0);
        // These two count from 1 when the save lacks them. They have to come after the loop above,
        // which loads them with a default of 0.
        keys["DayCount"] = store->LoadInt("DayCount", 1);
        keys["CurrentLevel"] = store->LoadInt("CurrentLevel", 1);
        for (const char* k : kMoneyKeys) keys[k] = store->LoadInt(k, 0);
    } catch (const std::exception& e) {
        problem = std::string("the save did not open: ") + e.what();
        return keys;
    }
    if (!notice.empty()) problem = "the save was set aside: " + notice;
    for (const char* k : kMoneyKeys) {
        if (keys[k] < 0) problem = std::string(k) + " is negative";
    }
    // 1500 leaves no remainder and passes; 1250 leaves 250 and is reported.
    if (keys["CashInHand"] % 500 != 0) problem = "CashInHand is not whole bundles";
    return keys;
}

// Repeats the round of play, kill, check and resume until the shared counter runs out. The save
// stays the same throughout, so each round goes on from what the earlier ones left behind.
void Lane(const Settings& s, int lane, std::atomic<int>& next, Totals& totals) {
    const fs::path dir = s.dir / ("lane" + std::to_string(lane));
    fs::create_directories(dir);
    const fs::path save = dir / "bank.sqlite3";
    const fs::path log = dir / "log.txt";
    // Each lane draws its own series of delays: lane 0 starts from the seed itself, lane 1 from
    // the seed plus 7919. Which round falls to which lane still depends on thread timing.
    std::mt19937 random(s.seed + static_cast<unsigned>(lane) * 7919u);
    std::uniform_int_distribution<int> moment(150, 2500);
    // The totals from the last save that passed its checks. It is empty in the first round, so
    // nothing is compared then.
    std::map<std::string, int> last;
    while (true) {
        // The atomic step gives each round to one lane only. With 1000 kills the rounds are 0 to
        // 999, and a lane that draws a higher number stops.
        const int k = next.fetch_add(1);
        if (k >= s.kills) return;
        const std::string where =
            "lane " + std::to_string(lane) + ", kill " + std::to_string(k + 1);
        const pid_t pid = Spawn(s,
                                {s.sim, "bot", "--days", "1000", "--save", save.string(),
                                 "--invariants", "--quiet", "--seed", std::to_string(k + 1)},
                                log);
        if (!pid) {
            totals.Fail(where + ": cannot start " + s.sim);
            return;
        }
        const int ms = moment(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // The process has not been reaped yet, so its id cannot have passed to another process,
        // even if the game has already ended.
        kill(pid, SIGKILL);
        const int code = Reap(pid);
        ++totals.kills;
        // Any code but 137 means the kill did not end the game, so the round says nothing about a
        // kill and goes no further.
        if (code != 128 + SIGKILL) {
            totals.Fail(where + ": the game ended by itself (code " + std::to_string(code) +
                        ") before the kill at " + std::to_string(ms) + " ms: " + Tail(log));
            continue;
        }
        std::string problem;
        std::map<std::string, int> now = ReadSave(save, problem);
        for (const auto& [key, value] : now) {
            // The count comes first because indexing a map adds a missing key. The search in
            // kGrowing leaves out the money keys, which may fall. A "num" of 21 followed by 20 is
            // reported.
            if (last.count(key) && value < last[key] &&
                std::find(std::begin(kGrowing), std::end(kGrowing), key) != std::end(kGrowing)) {
                problem = key + " went back from " + std::to_string(last[key]) + " to " +
                          std::to_string(value);
            }
        }
        if (!problem.empty()) {
            totals.Fail(where + " at " + std::to_string(ms) + " ms: " + problem);
            continue;
        }
        // Stored before the resume, so the next round is compared with the save as the kill left
        // it. A save that failed a check does not get this far and never becomes the baseline.
        last = std::move(now);

        // The resume: the game opens the killed save and plays a second under the bank's rules.
        const auto t0 = Clock::now();
        const pid_t resume = Spawn(
            s, {s.sim, "run", "--seconds", "1", "--save", save.string(), "--invariants", "--quiet"},
            log);
        const int resumed = resume ? Reap(resume) : -1;
        // Covers the start, the play and the exit of the resumed game, not just the opening of the
        // save.
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (resumed != 0) {
            totals.Fail(where + ": the game did not resume (code " + std::to_string(resumed) +
                        "): " + Tail(log));
            continue;
        }
        totals.Resumed(took);
        if (std::getenv("VK_SOAK_VERBOSE")) {
            // Shares the totals' lock so that lines from different lanes do not mix.
            std::lock_guard<std::mutex> hold(totals.lock);
            std::cout << where << ": killed at " << ms << " ms, resumed in " << took << " ms\n";
        }
    }
}

// Returns the exit code 2, so main can return the call directly. Code 1 is left for failures and
// for a temporary folder that cannot be made.
int Usage() {
    std::cerr << "usage: vk-soak SIM_PROGRAM CONTENT_DIR [--kills N] [--jobs J] [--seed S] [--dir "
                 "DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    Settings s;
    s.sim = argv[1];
    s.content = argv[2];
    for (int i = 3; i + 1 < argc + 1; ++i) {
        const std::string a = argv[i];
        // Options come in pairs, so a name without a value ends in the usage text.
        if (i + 1 >= argc) return Usage();
        const std::string v = argv[++i];
        char* end = nullptr;
        const unsigned long n = std::strtoul(v.c_str(), &end, 10);
        // The whole text has to be a number: "12x" stops at the x and is refused, and so is
        // 1000001. A folder name need not be a number, so --dir is handled before this result is
        // looked at.
        const bool number = !v.empty() && *end == '\0' && n <= 1000000;
        if (a == "--dir") {
            s.dir = v;
        } else if (!number) {
            return Usage();
        } else if (a == "--kills") {
            s.kills = static_cast<int>(n);
        } else if (a == "--jobs") {
            s.jobs = static_cast<int>(n);
        } else if (a == "--seed") {
            s.seed = static_cast<unsigned>(n);
        } else {
            return Usage();
        }
    }
    // hardware_concurrency may return 0 when the number is unknown, hence the minimum of 1.
    if (s.jobs <= 0) s.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool madeDir = false;
    if (s.dir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "vk-soak-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable string and holds the real path afterwards.
        if (!mkdtemp(pattern.data())) {
            std::cerr << "vk-soak: cannot make a temporary folder\n";
            return 1;
        }
        s.dir = pattern;
        madeDir = true;
    }
    std::cout << "vk-soak: " << s.kills << " kills over " << s.jobs << " games at once (seed "
              << s.seed << ")\n"
              << std::flush;
    const auto t0 = Clock::now();
    Totals totals;
    std::atomic<int> next{0};
    std::vector<std::thread> lanes;
    for (int j = 0; j < s.jobs; ++j) {
        // The lane number is copied because the loop goes on changing it. The rest is shared by
        // reference and outlives the threads, which are joined below.
        lanes.emplace_back([&, j] { Lane(s, j, next, totals); });
    }
    for (auto& t : lanes) t.join();
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    for (const auto& p : totals.problems) std::cout << "  failure: " << p << "\n";
    char line[256];
    std::snprintf(line, sizeof line,
                  "kills %d, failures %d, resumes %d, slowest resume %.0f ms (mean %.0f ms), "
                  "%.0f s",
                  totals.kills.load(), totals.failures.load(), totals.resumes,
                  totals.slowestResumeMs,
                  totals.resumes ? totals.resumeMsSum / totals.resumes : 0.0, secs);
    std::cout << line << "\n";
    // A folder named with --dir is kept in any case. An error while removing the temporary one is
    // ignored and does not change the exit code.
    if (madeDir && totals.failures == 0) {
        std::error_code ec;
        fs::remove_all(s.dir, ec);
    } else if (totals.failures > 0) {
        std::cout << "the lanes' saves and logs are in " << s.dir.string() << "\n";
    }
    return totals.failures == 0 ? 0 : 1;
}
