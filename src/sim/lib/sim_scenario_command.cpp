// `vaultkeeper-sim scenario FILE`: runs one script and reports the first thing that failed.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "platform/store/memory_store.h"
#include "platform/store/save_lock.h"
#include "platform/store/sqlite_store.h"
#include "scene/scene_catalog.h"
#include "sim/invariants/invariant_checker.h"
#include "sim/lib/scenario_numbers.h"
#include "sim/lib/scenario_runner.h"
#include "sim/lib/scenario_tokenizer.h"
#include "sim/lib/sim_commands.h"
#include "sim/lib/sim_options.h"

namespace vk {
namespace {

constexpr const char* kScenarioPrefix = "vaultkeeper-sim scenario: ";

// Shares its exit code with a script that cannot be read or parsed. The message goes through
// CleanScenarioMessage because it may quote text from the command line.
int ScenarioUsageError(std::ostream& err, const std::string& message) {
    err << kScenarioPrefix << CleanScenarioMessage(message) << "\n(see vaultkeeper-sim --help)\n";
    return kScenarioMalformed;
}

// The program's content folder; failing that (and with no VAULTKEEPER_CONTENT given), the one
// beside or above the script, so the scripts kept in a source tree run from any build folder.
std::filesystem::path ContentRootFor(const std::filesystem::path& programPath,
                                     const std::filesystem::path& script) {
    namespace fs = std::filesystem;
    try {
        return FindContentRoot(programPath);
    } catch (const std::runtime_error&) {
        // A content folder named in the environment is a deliberate choice, so its failure is
        // passed on and not hidden by the search below. An empty variable counts as not set.
        if (const char* env = std::getenv("VAULTKEEPER_CONTENT"); env && *env) throw;
        std::error_code ec;
        // The path is made absolute so that a relative script name still has parents to climb. If
        // that fails, the result is empty, the loop is skipped and the first error is rethrown.
        fs::path dir = fs::absolute(script, ec).parent_path();
        // Climbs at most six folders, nearest first. For /a/b/tests/x.txt it tries /a/b/tests,
        // /a/b, /a and then /, and takes the first that holds content/scenes/MainScene.json.
        for (int i = 0; i < 6 && !dir.empty(); ++i) {
            if (fs::is_regular_file(dir / "content" / "scenes" / "MainScene.json", ec)) {
                return dir / "content";
            }
            // The root is its own parent, so without this test the loop would look in the same
            // folder again.
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
        // Still inside the catch block, so this passes on the original error from FindContentRoot.
        throw;
    }
}

}  // namespace

// Works in stages: options, then reading and parsing the script, then the store, then the run. The
// exit code tells a script that is malformed from one that ran and failed.
int RunScenarioCommand(const std::vector<std::string>& args,
                       const std::filesystem::path& programPath, std::ostream& out,
                       std::ostream& err) {
    SimOptions opts;
    if (auto bad = ParseSimOptions(args, {"--save", "--seed"},
                                   {"--verbose", "--help", "--invariants"}, opts)) {
        return ScenarioUsageError(err, *bad);
    }
    if (opts.Flag("--help")) {
        PrintSimUsage(out);
        return 0;
    }
    if (opts.positional.size() != 1)
        return ScenarioUsageError(err, "give exactly one scenario FILE");
    const std::string& file = opts.positional[0];

    SimHost::Options hostOptions;
    if (auto problem = ReadSeedOption(opts, hostOptions.seed))
        return ScenarioUsageError(err, *problem);
    // Captured by reference in the callback and read after the run, so it must live as long as the
    // scenario does.
    InvariantChecker checker;
    if (opts.Flag("--invariants")) {
        hostOptions.afterFrame = [&checker](Scene& scene, std::int64_t frame) {
            return checker.Check(scene, frame);
        };
    }
    // The log goes to err, which leaves out with just the final pass line.
    if (opts.Flag("--verbose")) {
        hostOptions.echo = &err;
        hostOptions.echoLevel = LogLevel::Debug;
    }

    std::error_code ec;
    std::ifstream in(file, std::ios::binary);
    // A directory can open as a stream on some platforms, so being a regular file is tested as
    // well as the stream state.
    if (!std::filesystem::is_regular_file(file, ec) || !in) {
        err << kScenarioPrefix << "cannot read " << CleanScenarioMessage(file) << '\n';
        return kScenarioMalformed;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        err << kScenarioPrefix << "cannot read " << CleanScenarioMessage(file) << '\n';
        return kScenarioMalformed;
    }

    // A malformed script stops here, before a save file is opened or made.
    std::vector<ScenarioCommand> commands;
    if (auto bad = ParseScenario(text, {}, commands)) {
        err << CleanScenarioMessage(file + ":" + std::to_string(bad->line) + ": " + bad->message)
            << '\n';
        return kScenarioMalformed;
    }

    // Must stay declared above the store, since locals are destroyed in reverse order and the lock
    // has to be the last to go.
    std::optional<SaveLock> lock;  // released after the store's last flush
    std::unique_ptr<SaveStore> store;
    if (const std::string* path = opts.Value("--save")) {
        try {
            lock.emplace(SaveLock::Acquire(*path));
            std::string notice;
            auto sqlite = SqliteStore::Open(*path, StoreOpenMode::SetAsideDamaged, &notice);
            if (!notice.empty()) err << notice << '\n';
            // Set before the move below, while the pointer still has the concrete SqliteStore
            // type.
            sqlite->SetErrorSink(
                [&err](const std::string& message) { err << kScenarioPrefix << message << '\n'; });
            store = std::move(sqlite);
        } catch (const StoreError& e) {
            // A save that cannot be locked or opened counts as a failed run, not as a malformed
            // script.
            err << kScenarioPrefix << e.what() << '\n';
            return kScenarioFailed;
        }
    } else {
        // Without --save the game's values live in memory, so the script leaves no save file
        // behind.
        store = std::make_unique<MemoryStore>();
    }

    // Found when the script starts a scene, so a script that never does needs no content.
    SceneRegistrar scenes = [programPath, file](SceneManager& manager) {
        // The script path is captured by value, as is the program path, because the registrar is
        // moved into the runner and called from there. The search for content happens at that
        // call.
        GameScenes(ContentRootFor(programPath, file))(manager);
    };
    const ScenarioOutcome outcome =
        RunScenarioText(text, file, *store, std::move(scenes), hostOptions);
    // Tested before the outcome, so a broken invariant is the reported cause even if the script
    // failed too.
    if (checker.violation()) {
        err << file << ": " << checker.violation()->Text() << '\n';
        return kScenarioFailed;
    }
    // The runner's own exit code is passed on, so its different kinds of failure stay distinct for
    // the caller.
    if (outcome.exitCode != kScenarioPassed) {
        err << outcome.message << '\n';
        return outcome.exitCode;
    }
    // The game flushed on its way out; a save that still holds unwritten changes is a failure.
    if (!store->Flush()) {
        const std::string* path = opts.Value("--save");
        err << kScenarioPrefix << "the save at " << (path ? *path : std::string("(memory)"))
            << " could not be written\n";
        return kScenarioFailed;
    }
    out << file << ": passed (" << outcome.commands << " commands, " << outcome.expectations
        << " expectations)\n";
    return kScenarioPassed;
}

}  // namespace vk
