/*
 * Executes a parsed scenario script against a simulated game and turns the first thing that goes
 * wrong into an exit code and a FILE:LINE message. The text goes through ParseScenario first, so
 * the handlers can dereference the results of the number and keyword parsers without testing them.
 * Names are checked once a scene exists: before the first command, or right after the first start.
 * Execute then picks a handler by verb and hands it the command. The log cursor and the captured
 * variables are members, so they outlast a single Run.
 */
#include "sim/lib/scenario_runner.h"

#include <exception>

#include "platform/base/analytics.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/store/save_store.h"
#include "platform/video/scripted_video_service.h"
#include "sim/lib/scenario_names.h"
#include "sim/lib/scenario_numbers.h"

namespace vk {

// Keeps references and owns nothing, so the host, video service and analytics sink must outlive
// the runner.
ScenarioRunner::ScenarioRunner(SimHost& host, ScriptedVideoService& video,
                               MemoryAnalytics& analytics)
    : host_(host), video_(video), analytics_(analytics) {}

// Dereferences without a test: callers must know that a scene is loaded. Execute ensures this for
// the verbs marked needsScene.
Scene& ScenarioRunner::scene() {
    return *host_.scene();
}

ScenarioOutcome ScenarioRunner::Run(std::string_view text, std::string_view fileName) {
    ScenarioOutcome outcome;
    // The counts already in the outcome stay as they are, so a stopped run still tells how many
    // commands completed. Cleaning the whole text keeps the message on one line even when an
    // exception or a script token brought in a newline.
    auto stop = [&](int code, int line, const std::string& message) {
        outcome.exitCode = code;
        outcome.line = line;
        outcome.message = CleanScenarioMessage(std::string(fileName) + ":" + std::to_string(line) +
                                               ": " + message);
        return outcome;
    };
    std::vector<ScenarioCommand> commands;
    ScenarioParseOptions options;
    options.startedAlready = host_.scene() != nullptr;
    if (auto bad = ParseScenario(text, options, commands))
        return stop(kScenarioMalformed, bad->line, bad->message);
    int badLine = 0;
    // Kinds register as scenes use them: a loaded scene has them all.
    bool namesChecked = host_.scene() != nullptr;
    // With no scene yet the check has to wait, since unregistered kinds would look like misspelt
    // ones; the loop makes it up after the first start.
    if (namesChecked) {
        if (auto bad = CheckNames(commands, badLine))
            return stop(kScenarioMalformed, badLine, *bad);
    }

    for (const ScenarioCommand& written : commands) {
        // Substitution happens here and not before the loop, because a let earlier in the same
        // script fills in the value while the loop runs.
        const ScenarioCommand cmd = WithVariables(written);
        Failure failure;
        // Cleared for each command, so that a failure is reported as a malformed script just when
        // this very command set the flag.
        malformed_ = false;
        try {
            failure = Execute(cmd);
        } catch (const std::exception& e) {
            // Broken content or installation surfaces here; say which line met it.
            failure = cmd.verb + " stopped: " + e.what();
        }
        if (failure)
            return stop(malformed_ ? kScenarioMalformed : kScenarioFailed, cmd.line, *failure);
        // The game's kinds and scenes are known from the first start on: the rest of the script
        // is checked before anything else runs in the scene.
        if (cmd.verb == "start" && !namesChecked) {
            // Set before the check so that later starts in the same script don't repeat it. If the
            // check fails, this start is not counted in the outcome, because the counters come
            // after it.
            namesChecked = true;
            if (auto bad = CheckNames(commands, badLine))
                return stop(kScenarioMalformed, badLine, *bad);
        }
        ++outcome.commands;
        // An expectation counts in both totals. The prefix includes the blank with which the
        // parser joins "expect" and its kind.
        if (cmd.verb.starts_with("expect ")) ++outcome.expectations;
    }
    return outcome;
}

ScenarioRunner::Failure ScenarioRunner::Execute(const ScenarioCommand& cmd) {
    using Handler = Failure (ScenarioRunner::*)(const ScenarioCommand&);
    struct Entry {
        std::string_view verb;
        Handler handler;
        // False for verbs that work without a loaded scene: setting up the store or video,
        // starting, and looking at saved values, which a script may also do after quit.
        bool needsScene;
    };
    // clang-format off
    static constexpr Entry kHandlers[] = {
        {"store", &ScenarioRunner::DoStore, false},
        {"video", &ScenarioRunner::DoVideo, false},
        {"start", &ScenarioRunner::DoStart, false},
        {"restart", &ScenarioRunner::DoRestart, false},
        {"wait", &ScenarioRunner::DoStep, true},
        {"frames", &ScenarioRunner::DoStep, true},
        {"axis", &ScenarioRunner::DoInput, true},
        {"button", &ScenarioRunner::DoInput, true},
        {"call", &ScenarioRunner::DoCall, true},
        {"set", &ScenarioRunner::DoSet, true},
        {"press", &ScenarioRunner::DoButton, true},
        {"down", &ScenarioRunner::DoButton, true},
        {"up", &ScenarioRunner::DoButton, true},
        {"tap", &ScenarioRunner::DoPointer, true},
        {"look", &ScenarioRunner::DoPointer, true},
        {"type", &ScenarioRunner::DoType, true},
        {"let", &ScenarioRunner::DoLet, true},
        {"expect store", &ScenarioRunner::ExpectStore, false},
        {"expect missing", &ScenarioRunner::ExpectMissing, false},
        {"expect field", &ScenarioRunner::ExpectField, true},
        {"expect gone", &ScenarioRunner::ExpectGone, true},
        {"expect text", &ScenarioRunner::ExpectText, true},
        {"expect active", &ScenarioRunner::ExpectActive, true},
        {"expect log", &ScenarioRunner::ExpectLog, true},
        {"expect event", &ScenarioRunner::ExpectEvent, true},
        {"expect sound", &ScenarioRunner::ExpectSound, true},
        {"expect music", &ScenarioRunner::ExpectMusic, true},
        {"expect count", &ScenarioRunner::ExpectCount, true},
    };
    // clang-format on
    if (cmd.verb == "seed") {
        // The parser has already accepted this seed with the same function, so the optional holds
        // a value. Seeding can still fail when the game exists already, which happens if an
        // earlier script on this host started it.
        if (host_.SetSeed(*ParseScenarioSeed(cmd.arg(0)))) return std::nullopt;
        return std::string("seed: the game was already built by an earlier start");
    }
    if (cmd.verb == "quit") {
        host_.Quit();
        return std::nullopt;
    }
    for (const Entry& e : kHandlers) {
        if (e.verb != cmd.verb) continue;
        // Only after a start that failed in an earlier script of the same runner.
        if (e.needsScene && !host_.scene())
            return cmd.verb + ": no scene is running (the last start failed)";
        return (this->*e.handler)(cmd);
    }
    return "internal: no handler for " + cmd.verb;
}

std::optional<std::string> ScenarioRunner::CheckNames(const std::vector<ScenarioCommand>& commands,
                                                      int& line) {
    // Writes the line number just when a name is wrong; on success the caller's value stays
    // untouched.
    auto bad = CheckScenarioNames(commands, host_.SceneNames());
    if (!bad) return std::nullopt;
    line = bad->line;
    return bad->message;
}

ScenarioRunner::Failure ScenarioRunner::DoStore(const ScenarioCommand& cmd) {
    SaveStore& store = host_.store();
    const std::string& key = cmd.arg(0);
    // The parser checked the kind and the value.
    switch (*ParseKindName(cmd.arg(1))) {
        case StoreKind::Int:
            store.StoreInt(key, *ParseInt32(cmd.arg(2)));
            break;
        case StoreKind::Float:
            store.StoreFloat(key, *ParseFloat(cmd.arg(2)));
            break;
        case StoreKind::String:
            store.StoreString(key, cmd.arg(2));
            break;
    }
    return std::nullopt;
}

ScenarioRunner::Failure ScenarioRunner::DoVideo(const ScenarioCommand& cmd) {
    const std::string& m = cmd.arg(0);
    if (m == "break") {
        // Sets the break length and returns without touching the mode, so "video break 30" leaves
        // an earlier "video watch" in force here.
        video_.SetBreak(static_cast<float>(*ParseScenarioNumber(cmd.arg(1))));
        return std::nullopt;
    }
    // The last branch can only mean "close": CheckVideo has turned away other words, and break
    // returned above.
    video_.SetMode(m == "watch"  ? ScriptedVideoService::Mode::Watch
                   : m == "none" ? ScriptedVideoService::Mode::None
                                 : ScriptedVideoService::Mode::Close);
    return std::nullopt;
}

ScenarioRunner::Failure ScenarioRunner::DoStart(const ScenarioCommand& cmd) {
    // Read before Start is called, because a successful start changes the answer.
    const bool first = !host_.started();
    std::string error;
    const std::string name = cmd.args.empty() ? "MainScene" : cmd.arg(0);
    // The name check may not have run yet when this is the first start, so the scene name is
    // tested here, before the host is asked to load it.
    if (!host_.HasScene(name)) {
        // A scene the game does not have is a fault of the script, not of the game.
        std::string list;
        for (const auto& n : host_.SceneNames()) list += (list.empty() ? "" : ", ") + n;
        malformed_ = true;
        return "start: unknown scene \"" + name + "\" (scenes: " + list + ")";
    }
    if (!host_.Start(name, error)) return "start: " + error;
    // Later starts leave the cursor alone, so "expect log" goes on from the last line it consumed
    // instead of matching old lines again.
    if (first) logCursor_ = 0;
    return std::nullopt;
}

ScenarioRunner::Failure ScenarioRunner::DoRestart(const ScenarioCommand&) {
    std::string error;
    if (!host_.Restart(error)) return "restart: " + error;
    return std::nullopt;
}

ScenarioRunner::Failure ScenarioRunner::DoStep(const ScenarioCommand& cmd) {
    // Both verbs come down to a frame count: wait converts its seconds, frames takes its number as
    // written.
    const std::int64_t wanted = cmd.verb == "wait"
                                    ? FramesForSeconds(*ParseScenarioNumber(cmd.arg(0)))
                                    : *ParseScenarioInteger(cmd.arg(0));
    // A short count means the game asked to quit on the way. For "frames 10" with a quit after 4,
    // the command fails with "4 of 10 frames"; a request for 0 frames passes when 0 are stepped.
    const std::int64_t stepped = host_.Frames(wanted);
    if (stepped < wanted) {
        return cmd.verb + ": the game asked to quit after " + std::to_string(stepped) + " of " +
               std::to_string(wanted) + " frames";
    }
    return std::nullopt;
}

ScenarioRunner::Failure ScenarioRunner::DoInput(const ScenarioCommand& cmd) {
    Input& input = host_.engine().input();
    if (cmd.verb == "axis") {
        input.SetAxis(cmd.arg(0), static_cast<float>(*ParseScenarioNumber(cmd.arg(1))));
    } else {
        // Whatever is not "down" counts as released, which is enough because CheckButton admits
        // just "down" and "up".
        input.SetButton(cmd.arg(0), cmd.arg(1) == "down");
    }
    return std::nullopt;
}

ScenarioOutcome RunScenarioText(std::string_view text, std::string_view fileName, SaveStore& store,
                                SceneRegistrar scenes, SimHost::Options options) {
    // The host and the runner get the same video and analytics objects, so what a script sets on
    // the video service is what the host was given. Both are declared first and therefore
    // destroyed last, after the runner and host that were handed references to them.
    ScriptedVideoService video;
    MemoryAnalytics analytics;
    SimHost host(store, analytics, video, std::move(scenes), options);
    ScenarioRunner runner(host, video, analytics);
    return runner.Run(text, fileName);
}

}  // namespace vk
