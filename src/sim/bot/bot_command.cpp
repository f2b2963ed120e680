/*
 * Turns the bot's command line into either one game played in this process or a range of seeds
 * handed to RunBotSeeds. A single game opens its store, builds a host on it, plays the days and
 * quits the host before anything is summed up, because the saved half of the state hash and the
 * test for unwritten changes both depend on what quitting leaves in the store. Problems met after
 * play lower the exit code but do not cut the output short.
 */
#include "sim/bot/bot_command.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/base/analytics.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/store/save_lock.h"
#include "platform/store/sqlite_store.h"
#include "platform/video/local_sponsor_service.h"
#include "scene/scene_catalog.h"
#include "sim/bot/bot_menu.h"
#include "sim/bot/bot_run.h"
#include "sim/bot/bot_seeds.h"
#include "sim/hash/state_hash.h"
#include "sim/invariants/invariant_checker.h"
#include "sim/lib/scenario_numbers.h"
#include "sim/lib/sim_host.h"
#include "sim/lib/sim_options.h"

namespace vk {
namespace {

constexpr const char* kPrefix = "vaultkeeper-sim bot: ";
constexpr int kMaxDays = 1000;
// The camera sensitivity a bot coming from the menu sets, off the default 6.
constexpr float kMenuSensitivity = 7.5f;

// Returns the exit code for bad usage, so a caller can print the message and leave in one
// statement.
int UsageError(std::ostream& err, const std::string& message) {
    err << kPrefix << message << "\n(see vaultkeeper-sim bot --help)\n";
    return 2;
}

// Writes a whole file or says why not; an existing file is replaced only once the new text
// is complete, so a failed write never leaves half a report.
bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    // The temporary file lies beside the target, which keeps the rename inside one folder, where
    // it can replace the old file in a single step.
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, so the file is complete under its
        // temporary name first.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
        out << text;
        // Pushes the buffered text out now, so that a full disk shows in the stream state tested
        // next. Left to the destructor, the same failure would go unnoticed.
        out.flush();
        if (!out) {
            error = "cannot write " + path.string();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot write " + path.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

constexpr int kMaxJobs = 256;
// The crowd at 20 steps a second instead of 60.
constexpr int kFastForwardCrowdFrames = 3;

// `--seeds A-B`: every seed its own game process, side by side.
int RunSeeds(const SimOptions& opts, const std::string& seeds,
             const std::filesystem::path& programPath, std::ostream& out, std::ostream& err) {
    // Each of these names one seed or one file, which several games running at once could not
    // share.
    for (const char* alone : {"--seed", "--save", "--report", "--plot", "--hash-lines"}) {
        if (opts.Value(alone)) {
            return UsageError(
                err, std::string(alone) + " is for one game; --seeds writes a report per seed");
        }
    }
    if (opts.Flag("--log")) return UsageError(err, "--log is for one game; each seed keeps a log");
    BotSeedsOptions o;
    std::string problem;
    const std::optional<SeedRange> range = ParseSeedRange(seeds, problem);
    if (!range) return UsageError(err, problem);
    o.seeds = *range;
    // A default worked out from the number of seeds and the usable processors; --jobs replaces it.
    o.jobs = DefaultSeedJobs(o.seeds.count(), UsableCpus());
    if (const std::string* s = opts.Value("--jobs")) {
        auto n = ParseScenarioNumber(*s);
        // The range is tested before the cast, so the cast is made only on a value that fits an
        // int. The last test catches fractions: 2.5 casts to 2, which is not equal to 2.5, and is
        // refused.
        if (!n || *n < 1 || *n > kMaxJobs || static_cast<int>(*n) != *n) {
            return UsageError(err, "--jobs must be a whole number from 1 to " +
                                       std::to_string(kMaxJobs) + ", got \"" + *s + "\"");
        }
        o.jobs = static_cast<int>(*n);
    }
    // The text can be passed on as it stands, because RunBotCommand has checked --days before it
    // calls this function.
    if (const std::string* d = opts.Value("--days")) o.gameArgs = {"--days", *d};
    for (const char* flag : {"--invariants", "--hash", "--fast-forward"}) {
        if (opts.Flag(flag)) o.gameArgs.emplace_back(flag);
    }
    // Parsed here although the games get it as text again, so a bad value is reported once, before
    // any game starts. Without the option nothing is passed on.
    if (opts.Value("--crowd-threads")) {
        int crowdThreads = 1;
        if (auto bad = ReadCrowdThreadsOption(opts, crowdThreads)) return UsageError(err, *bad);
        o.gameArgs.insert(o.gameArgs.end(), {"--crowd-threads", std::to_string(crowdThreads)});
    }
    const std::string* dir = opts.Value("--out");
    // Seeds 1 to 24 go to bot-seeds-1-24 in the working directory unless --out names another
    // place.
    o.outDir = dir ? std::filesystem::path(*dir)
                   : std::filesystem::path("bot-seeds-" + std::to_string(o.seeds.first) + "-" +
                                           std::to_string(o.seeds.last));
    return RunBotSeeds(o, programPath, out, err);
}

}  // namespace

// The numbers in this text are written by hand: the limit of 1000 days, the sensitivity of 7.5 and
// the crowd's every third frame have to be changed together with kMaxDays, kMenuSensitivity and
// kFastForwardCrowdFrames.
void PrintBotUsage(std::ostream& out) {
    out << "usage: vaultkeeper-sim bot [--days N] [--seed S] [--save PATH] [--report FILE.json]\n"
           "                           [--plot FILE.svg] [--invariants] [--quiet] [--log] "
           "[--hash]\n"
           "                           [--from-menu] [--fast-forward] [--crowd-threads N]\n"
           "\n"
           "  A bot plays N game days (default 1, at most 1000) through the player's controls:\n"
           "  it walks, opens the bank, sits at desks, serves customers on the terminal,\n"
           "  carries cash, unlocks desks and hires cashiers, and ends each day.\n"
           "  --save PATH    play on (and keep) that save file; without it a fresh game in memory\n"
           "  --report FILE  the days and the summary as JSON\n"
           "  --plot FILE    cash, vault and level over the days as an SVG chart\n"
           "  --invariants   check the bank's rules after every frame; stop at the first broken\n"
           "  --quiet        no line per day, only the summary\n"
           "  --log          echo the game's log\n"
           "  --hash         a hash of what the game shows and keeps, each day and at the end\n"
           "  --hash-lines FILE  also the hashed lines of the end, to compare two runs\n"
           "  --from-menu    start at the main menu: set the camera sensitivity to 7.5 in the\n"
           "                 settings, press Play and go through the loading scene to the bank\n"
           "  --fast-forward the walkers' crowd steps every third frame with the three frames'\n"
           "                 time and steers round others with fewer tries: faster, but people\n"
           "                 take other paths, so it is another game than the window's for the\n"
           "                 seed (other results and hashes). Off by default.\n"
           "  --crowd-threads N  threads the walkers' crowd shares its work over (1 to 64,\n"
           "                 default 1): the same game with any number; more pay off for\n"
           "                 crowds of dozens of walkers\n"
           "\n"
           "  vaultkeeper-sim bot --seeds A-B [--jobs J] [--out DIR] [--days N] [--invariants]\n"
           "                      [--hash] [--fast-forward] [--crowd-threads N]\n"
           "  plays seeds A to B, each its own game in its own process, J at a time (default:\n"
           "  whole rounds over the cores it may use, 24 seeds on 11 cores 12 at a time);\n"
           "  writes DIR/seed-S.json and DIR/seed-S.log for each seed and DIR/summary.json\n"
           "  (default DIR: bot-seeds-A-B), prints a line per seed, the game time played per\n"
           "  wall second in all and per second of processor time. Exit 0 when every seed\n"
           "  played every day.\n"
           "  Exit 0 when every day was played, 1 when the bot stopped early, 2 for bad usage.\n";
}

// Returns 0 only if the days were finished, no invariant broke and the requested files and the
// save were written. A content folder that cannot be found leaves as an exception from
// FindContentRoot, not as an exit code, so the caller has to expect one.
int RunBotCommand(const std::vector<std::string>& args, const std::filesystem::path& programPath,
                  std::ostream& out, std::ostream& err) {
    SimOptions opts;
    if (auto bad =
            ParseSimOptions(args,
                            {"--days", "--seed", "--save", "--report", "--plot", "--hash-lines",
                             "--seeds", "--jobs", "--out", "--crowd-threads"},
                            {"--invariants", "--quiet", "--log", "--help", "--hash",
                             "--fast-forward", "--from-menu"},
                            opts)) {
        return UsageError(err, *bad);
    }
    if (opts.Flag("--help")) {
        PrintBotUsage(out);
        return 0;
    }
    if (!opts.positional.empty()) {
        return UsageError(err, "unexpected argument \"" + opts.positional[0] + "\"");
    }
    BotRunOptions run;
    // Checked ahead of the --seeds branch because both ways of running use it. Without the option,
    // run.days keeps the default of BotRunOptions.
    if (const std::string* s = opts.Value("--days")) {
        auto n = ParseScenarioNumber(*s);
        if (!n || *n < 1 || *n > kMaxDays || static_cast<int>(*n) != *n) {
            return UsageError(err, "--days must be a whole number from 1 to " +
                                       std::to_string(kMaxDays) + ", got \"" + *s + "\"");
        }
        run.days = static_cast<int>(*n);
    }
    if (const std::string* seeds = opts.Value("--seeds")) {
        return RunSeeds(opts, *seeds, programPath, out, err);
    }
    // Only a single game gets this far, and these two options would have no effect on it.
    for (const char* name : {"--jobs", "--out"}) {
        if (opts.Value(name)) return UsageError(err, std::string(name) + " goes with --seeds");
    }
    SimHost::Options hostOptions;
    hostOptions.recordLog = false;
    if (auto problem = ReadSeedOption(opts, hostOptions.seed)) return UsageError(err, *problem);
    if (opts.Flag("--log")) hostOptions.echo = &err;
    if (opts.Flag("--fast-forward")) hostOptions.crowdStepFrames = kFastForwardCrowdFrames;
    if (auto problem = ReadCrowdThreadsOption(opts, hostOptions.crowdThreads))
        return UsageError(err, *problem);
    // The hook below holds a reference to this checker, so it has to be declared before the host
    // and outlive it. Its violation is read again after play, for the stop reason and the exit
    // code.
    InvariantChecker checker;
    if (opts.Flag("--invariants")) {
        hostOptions.afterFrame = [&checker](Scene& scene, std::int64_t frame) {
            return checker.Check(scene, frame);
        };
    }

    // A broken installation stops here, before a save file is made.
    const std::filesystem::path contentRoot = FindContentRoot(programPath);

    // The place of this declaration matters. Locals are destroyed in reverse order, so moving the
    // lock below the store would give up the save while the store is still open.
    std::optional<SaveLock> lock;  // released after the store's last flush
    std::unique_ptr<SaveStore> store;
    // Points into the object that store owns, for the one question asked of the SQLite type at the
    // end. It stays null for a game in memory, which skips that question.
    SqliteStore* sqlite = nullptr;
    std::filesystem::path analyticsPath;
    if (const std::string* path = opts.Value("--save")) {
        try {
            // The lock comes before the open, since opening in this mode may move a damaged file
            // aside, and that must not happen while another process holds the save.
            lock.emplace(SaveLock::Acquire(*path));
            std::string notice;
            auto opened = SqliteStore::Open(*path, StoreOpenMode::SetAsideDamaged, &notice);
            if (!notice.empty()) err << notice << '\n';
            opened->SetErrorSink([&err](const std::string& m) { err << kPrefix << m << '\n'; });
            // Taken before the move on the next line, which leaves opened empty.
            sqlite = opened.get();
            store = std::move(opened);
        } catch (const StoreError& e) {
            err << kPrefix << e.what() << '\n';
            return 1;
        }
    } else {
        store = std::make_unique<MemoryStore>();
    }
    MemoryAnalytics analytics;
    // Headless: the sponsor break is ready a second after loading and completes at once.
    LocalSponsorService video(1.0f, 0.0f);

    SimHost host(*store, analytics, video, GameScenes(contentRoot), hostOptions);
    std::string error;
    const bool fromMenu = opts.Flag("--from-menu");
    if (!host.Start(fromMenu ? "MainMenu" : "MainScene", error)) return UsageError(err, error);
    // Both kinds of start share the day loop below, so a run from the menu has to reach the bank
    // first. If it does not, the command ends with 1 and writes no summary or report.
    if (fromMenu && !BotEnterFromMenu(host, kMenuSensitivity, error)) {
        err << kPrefix << error << '\n';
        return 1;
    }

    const bool quiet = opts.Flag("--quiet");
    const std::string* linesPath = opts.Value("--hash-lines");
    // Asking for the lines file turns hashing on too, since the lines come from the same digest,
    // which is filled only when run.hash is set.
    run.hash = opts.Flag("--hash") || linesPath;
    BotRunReport report = PlayBotDays(host, run, [&](const BotDay& d) {
        // std::endl flushes, so each day's line appears at once even when the output goes to a
        // pipe or a file.
        if (!quiet) out << FormatBotDay(d) << std::endl;
    });
    // The text of a broken invariant replaces the reason the report gave, so that the summary and
    // the JSON name the rule that ended the run.
    if (checker.violation()) report.stopReason = checker.violation()->Text();
    // The scene as the last frame left it, the store as the exit's flush keeps it.
    StateDigest digest;
    if (run.hash && host.scene()) digest.AddScene(*host.scene());
    host.Quit();
    if (run.hash) {
        digest.AddSaved(*store);
        report.hash = digest.HashText();
    }

    out << FormatBotSummary(report) << '\n';
    if (const std::string steps = FormatBotSteps(report); !steps.empty()) out << steps << '\n';
    if (run.hash) out << "state hash: " << report.hash << '\n';
    for (const std::string& note : report.notes) out << "  note: " << note << '\n';
    // From here on the code can only change from 0 to 1. Later failures set it without returning,
    // so a report that cannot be written does not keep the plot from being tried.
    int code = report.finished && !checker.violation() ? 0 : 1;
    if (checker.violation()) err << kPrefix << checker.violation()->Text() << '\n';
    // Changes still pending after Quit did not reach the file. The --save value can be
    // dereferenced here because sqlite is set only when that option was given.
    if (sqlite && sqlite->HasPendingChanges()) {
        err << kPrefix << "the save at " << *opts.Value("--save") << " could not be written\n";
        code = 1;
    }
    if (linesPath && !WriteStateLines(digest, *linesPath, error)) {
        err << kPrefix << error << '\n';
        code = 1;
    }
    if (const std::string* path = opts.Value("--report")) {
        if (!WriteFile(*path, BotReportJson(report), error)) {
            err << kPrefix << error << '\n';
            code = 1;
        }
    }
    if (const std::string* path = opts.Value("--plot")) {
        if (!WriteFile(*path, BotReportSvg(report), error)) {
            err << kPrefix << error << '\n';
            code = 1;
        }
    }
    return code;
}

int RunBot(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 2 to skip the program name and the word "bot": "vaultkeeper-sim bot --days 3"
    // leaves "--days" and "3".
    for (int i = 2; i < argc; ++i) args.emplace_back(argv[i]);
    // argv[0] may be a bare name found on PATH; the content search wants the real file.
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the name the program was called by has to do. The content search
    // then starts from that path, and a seed run is handed the same one.
    if (ec || program.empty()) program = argc > 0 ? argv[0] : "vaultkeeper-sim";
    return RunBotCommand(args, program, std::cout, std::cerr);
}

}  // namespace vk
