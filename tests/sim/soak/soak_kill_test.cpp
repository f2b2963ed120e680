// The bot's game killed with SIGKILL at random moments and started again from its save: the
// save always opens as a good one, nothing it held is lost, and the game goes on.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/json.h"
#include "platform/store/sqlite_store.h"
#include "soak_config.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

extern char** environ;

namespace vk {
namespace {

// Totals and steps that only ever grow: a later save holding less lost something.
const char* const kGrowing[] = {"DayCount",    "CurrentLevel", "num",          "Ticket",
                                "StartAmount", "Deposit_Cus",  "Withdraw_Cus", "Loan_Cus",
                                "C_Deposit",   "C_Withdraw",   "UsedCash",     "WidraFee"};
const char* const kMoneyKeys[] = {"DepositMoney", "WithdrawMoney", "LoanMoney", "LoanRecMoney",
                                  "BillsMoney",   "VaultMoney",    "CashInHand"};

struct Child {
    pid_t pid = 0;
    std::string out;
    std::string err;
};

Child Spawn(const std::vector<std::string>& argv, const std::filesystem::path& logs) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    envStrings.push_back("VAULTKEEPER_CONTENT=" + std::string(VK_SOURCE_DIR) + "/content");
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    Child child;
    child.out = (logs / "stdout").string();
    child.err = (logs / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, child.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, child.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const int rc = posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) child.pid = 0;
    return child;
}

// The child's end: 128 + the signal that ended it, or its exit code.
int Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Opens the save as the game would, says whether it had to be set aside, and reads it.
std::map<std::string, int> ReadSave(const std::filesystem::path& path, std::string& notice) {
    std::map<std::string, int> keys;
    auto store = SqliteStore::Open(path, StoreOpenMode::SetAsideDamaged, &notice);
    for (const char* k : kGrowing) keys[k] = store->LoadInt(k, 0);
    // The day and the level count from 1 before anything is saved.
    keys["DayCount"] = store->LoadInt("DayCount", 1);
    keys["CurrentLevel"] = store->LoadInt("CurrentLevel", 1);
    for (const char* k : kMoneyKeys) keys[k] = store->LoadInt(k, 0);
    return keys;
}

bool SetAsideFileIn(const std::filesystem::path& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    }
    return false;
}

TEST(SoakKill, AKilledGameResumesFromItsSaveAndGoesOn) {
    TempDir dir;
    const std::filesystem::path save = dir / "bank.sqlite3";
    const unsigned seed = [] {
        const char* env = std::getenv("VK_SOAK_SEED");
        return env && *env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20240611u;
    }();
    std::mt19937 random(seed);
    // Moments from the load of the bank to a few game days in; the sanitizers' build runs
    // about twenty times slower, so its moments reach less far into the game.
    std::uniform_int_distribution<int> moment(kSoakSanitized ? 1500 : 150,
                                              kSoakSanitized ? 8000 : 2500);
    const int kills = kSoakSanitized ? 3 : 8;
    // On a slow or crowded machine a kill can land before the bank has even loaded: such a kill
    // still checks the save, but it does not count, and the next one waits twice as long.
    const int kMaxKills = kills + 6;
    int counted = 0;
    int stretch = 1;

    std::map<std::string, int> last;
    for (int k = 0; k < kMaxKills && counted < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1) + " (VK_SOAK_SEED=" + std::to_string(seed) +
                     ")");
        Child child = Spawn({VK_SIM_PATH, "bot", "--days", "1000", "--save", save.string(),
                             "--invariants", "--quiet"},
                            dir.path());
        ASSERT_NE(child.pid, 0) << "cannot start " << VK_SIM_PATH;
        const int ms = moment(random) * stretch;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        kill(child.pid, SIGKILL);
        const int code = Reap(child.pid);
        // Anything but the kill (a broken invariant, a crash) is a failure of its own.
        ASSERT_EQ(code, 128 + SIGKILL) << "after " << ms << " ms:\n"
                                       << ReadTextFile(child.out) << ReadTextFile(child.err);

        std::string notice;
        std::map<std::string, int> now = ReadSave(save, notice);
        EXPECT_EQ(notice, "");
        EXPECT_FALSE(SetAsideFileIn(dir.path()));
        for (const auto& [key, value] : now) {
            if (last.count(key) &&
                std::find(std::begin(kGrowing), std::end(kGrowing), key) != std::end(kGrowing)) {
                EXPECT_GE(value, last[key]) << key << " went back after a kill at " << ms << " ms";
            }
        }
        for (const char* key : kMoneyKeys) EXPECT_GE(now[key], 0) << key;
        EXPECT_EQ(now["CashInHand"] % 500, 0);
        if (now["StartAmount"] == 1) {
            ++counted;
        } else {
            stretch = std::min(stretch * 2, 8);
        }
        last = std::move(now);
    }
    // Enough kills hit a bank that had started for the resume below to mean something.
    EXPECT_EQ(counted, kills) << "the bank never started before the kills (VK_SOAK_SEED=" << seed
                              << ")";
    EXPECT_EQ(last["StartAmount"], 1);

    // The game goes on from the last save: the bot plays a whole day on it, rules held, and
    // says so in its report.
    const int days = SoakDays(1, 1);
    const auto report = dir / "report.json";
    const auto plot = dir / "plot.svg";
    ProgramRun run =
        RunSimProgram({"bot", "--days", std::to_string(days), "--save", save.string(),
                       "--invariants", "--report", report.string(), "--plot", plot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const Json json = Json::parse(ReadTextFile(report));
    EXPECT_EQ(json["finished"], true);
    EXPECT_EQ(json["days"].size(), static_cast<std::size_t>(days));
    EXPECT_EQ(json["start"]["day"], last["DayCount"]);
    EXPECT_EQ(ReadTextFile(plot).rfind("<svg ", 0), 0u);
    std::string notice;
    const std::map<std::string, int> after = ReadSave(save, notice);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(after.at("DayCount"), last.at("DayCount") + days) << run.out;
}

}  // namespace
}  // namespace vk
