// `vaultkeeper-sim run`: the game at full speed over a real save file.

#include <cstdio>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/store/save_lock.h"
#include "platform/store/save_path.h"
#include "platform/store/sqlite_store.h"
#include "platform/video/local_sponsor_service.h"
#include "scene/scene_catalog.h"
#include "sim/hash/state_hash.h"
#include "sim/invariants/invariant_checker.h"
#include "sim/lib/scenario_numbers.h"
#include "sim/lib/sim_commands.h"
#include "sim/lib/sim_host.h"
#include "sim/lib/sim_options.h"

namespace vk {
namespace {

constexpr const char* kRunPrefix = "vaultkeeper-sim run: ";

// Used for bad options and for a scene that will not start; both give exit code 2. Failures while
// opening the save, running the frames or writing results return 1 instead.
int RunUsageError(std::ostream& err, const std::string& message) {
    err << kRunPrefix << message << "\n(see vaultkeeper-sim --help)\n";
    return 2;
}

}  // namespace

// Options are checked in full first, then the content folder is found, and only then is the save
// locked and opened. A usage mistake or missing content therefore ends the command before the save
// is touched.
int RunGameCommand(const std::vector<std::string>& args, const std::filesystem::path& programPath,
                   std::ostream& out, std::ostream& err) {
    SimOptions opts;
    if (auto bad = ParseSimOptions(
            args, {"--scene", "--seconds", "--save", "--seed", "--hash-lines", "--crowd-threads"},
            {"--quiet", "--help", "--invariants", "--hash"}, opts)) {
        return RunUsageError(err, *bad);
    }
    if (opts.Flag("--help")) {
        PrintSimUsage(out);
        return 0;
    }
    if (!opts.positional.empty())
        return RunUsageError(err, "unexpected argument \"" + opts.positional[0] + "\"");

    const std::string sceneName = opts.Value("--scene") ? *opts.Value("--scene") : "MainScene";
    double seconds = 60.0;
    if (const std::string* s = opts.Value("--seconds")) {
        auto n = ParseScenarioNumber(*s);
        // Both ends of the range are accepted, so --seconds 0 is a valid request.
        if (!n || *n < 0.0 || *n > kMaxScenarioSeconds) {
            return RunUsageError(
                err, "--seconds must be a number from 0 to 10000000, got \"" + *s + "\"");
        }
        seconds = *n;
    }
    SimHost::Options hostOptions;
    hostOptions.recordLog = false;
    if (auto problem = ReadSeedOption(opts, hostOptions.seed)) return RunUsageError(err, *problem);
    if (auto problem = ReadCrowdThreadsOption(opts, hostOptions.crowdThreads))
        return RunUsageError(err, *problem);
    if (opts.Flag("--quiet")) {
        // Quiet drops the chatter, not the reason a save could not be written.
        hostOptions.echo = &err;
        hostOptions.echoLevel = LogLevel::Error;
    } else {
        hostOptions.echo = &out;
    }
    // The afterFrame callback holds this object by reference, so it has to outlive the frames the
    // host runs. The result is read back through violation() once host.Frames returns.
    InvariantChecker checker;
    if (opts.Flag("--invariants")) {
        hostOptions.afterFrame = [&checker](Scene& scene, std::int64_t frame) {
            return checker.Check(scene, frame);
        };
    }

    // Before the save is touched: a broken installation should leave no new file behind.
    const std::filesystem::path contentRoot = FindContentRoot(programPath);

    // Locals are destroyed in reverse order, so the lock must stay declared above the store, and
    // the store above the host that uses it.
    std::optional<SaveLock> lock;  // released after the store's last flush
    std::unique_ptr<SqliteStore> store;
    std::filesystem::path savePath;
    try {
        savePath =
            opts.Value("--save") ? std::filesystem::path(*opts.Value("--save")) : DefaultSavePath();
        // The lock comes before Open because opening with SetAsideDamaged may move a damaged file
        // aside, which must not happen to a save that another process holds.
        lock.emplace(SaveLock::Acquire(savePath));
        std::string notice;
        store = SqliteStore::Open(savePath, StoreOpenMode::SetAsideDamaged, &notice);
        if (!notice.empty()) err << notice << '\n';
    } catch (const StoreError& e) {
        err << kRunPrefix << e.what() << '\n';
        return 1;
    }
    store->SetErrorSink(
        [&err](const std::string& message) { err << kRunPrefix << message << '\n'; });
    // The log sits beside the save: --save runs/a.db gives runs/analytics.jsonl, and a bare a.db
    // has an empty parent path, so the log lands in the working directory.
    JsonLinesAnalytics analytics(savePath.parent_path() / "analytics.jsonl",
                                 [&err](const std::string& message) {
                                     err << kRunPrefix << "analytics: " << message << '\n';
                                 });
    // Headless: the sponsor break is ready a second after loading and completes at once.
    LocalSponsorService video(1.0f, 0.0f);

    SimHost host(*store, analytics, video, GameScenes(contentRoot), hostOptions);
    std::string error;
    // A scene that will not start counts as a usage error, since its name comes from --scene or
    // the default.
    if (!host.Start(sceneName, error)) return RunUsageError(err, error);
    const std::int64_t frames = host.Frames(FramesForSeconds(seconds));
    // Returns before host.Quit(), so a run that broke an invariant prints no summary or hash and
    // writes no --hash-lines file.
    if (checker.violation()) {
        err << kRunPrefix << checker.violation()->Text() << '\n';
        return 1;
    }
    // These three are read before host.Quit(), so the summary describes the run as its last frame
    // left it and not the state after shutdown.
    const bool gameQuit = host.quitRequested();
    const double gameSeconds = host.engine().clock().time();
    const std::string finalScene = host.sceneName();
    // The scene as the last frame left it, the store as the exit's flush keeps it.
    StateDigest digest;
    const std::string* linesPath = opts.Value("--hash-lines");
    // --hash-lines turns hashing on by itself, so the hash line is printed even without --hash.
    const bool hash = opts.Flag("--hash") || linesPath;
    // The digest is filled in two steps around host.Quit(): the scene before it, the saved values
    // after it. A run may end with no scene, which the summary shows as (none), and then only the
    // store is hashed.
    if (hash && host.scene()) digest.AddScene(*host.scene());
    host.Quit();
    if (hash) digest.AddSaved(*store);

    char secondsText[32];
    std::snprintf(secondsText, sizeof secondsText, "%.3f", gameSeconds);
    out << "run finished: scene " << (finalScene.empty() ? "(none)" : finalScene) << ", " << frames
        << " frames, " << secondsText << " game seconds"
        << (gameQuit ? " (the game asked to quit)" : "") << '\n';
    if (hash) out << "state hash: " << digest.HashText() << '\n';
    if (linesPath && !WriteStateLines(digest, *linesPath, error)) {
        err << kRunPrefix << error << '\n';
        return 1;
    }
    // Changes still pending after Quit mean the last flush did not get through, so the command
    // returns 1 even though the summary has already been printed.
    if (store->HasPendingChanges()) {
        err << kRunPrefix << "the save at " << savePath.string() << " could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace vk
