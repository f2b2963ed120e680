#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/lib/scenario_script.h"
#include "sim/lib/sim_host.h"

namespace vk {

class MemoryAnalytics;
class SaveStore;
class ScriptedVideoService;

// Exit codes of `vaultkeeper-sim scenario`.
constexpr int kScenarioPassed = 0;
constexpr int kScenarioFailed = 1;     // an expectation did not hold, or a command could not run
constexpr int kScenarioMalformed = 2;  // the script itself is wrong; nothing ran

struct ScenarioOutcome {
    int exitCode = kScenarioPassed;
    int line = 0;          // where it stopped; 0 when it passed
    std::string message;   // "FILE:LINE: ..." when it did not pass
    int commands = 0;      // commands that ran to completion
    int expectations = 0;  // expectations that held
};

// Runs scripts against a host whose video service and analytics sink are the scripted and
// in-memory ones. One runner may run several scripts in turn on the same game (a test mixing
// code and script); `expect log` then keeps reading from where the last script stopped.
class ScenarioRunner {
  public:
    ScenarioRunner(SimHost& host, ScriptedVideoService& video, MemoryAnalytics& analytics);

    ScenarioOutcome Run(std::string_view text, std::string_view fileName);

  private:
    // Each returns what went wrong, or nothing when the command did its work.
    using Failure = std::optional<std::string>;
    Failure Execute(const ScenarioCommand& cmd);

    Failure DoStore(const ScenarioCommand& cmd);
    Failure DoVideo(const ScenarioCommand& cmd);
    Failure DoStart(const ScenarioCommand& cmd);
    Failure DoRestart(const ScenarioCommand& cmd);
    Failure DoStep(const ScenarioCommand& cmd);
    Failure DoInput(const ScenarioCommand& cmd);

    Failure DoCall(const ScenarioCommand& cmd);
    Failure DoSet(const ScenarioCommand& cmd);
    Failure DoButton(const ScenarioCommand& cmd);
    Failure DoPointer(const ScenarioCommand& cmd);
    Failure DoType(const ScenarioCommand& cmd);
    Failure DoLet(const ScenarioCommand& cmd);

    Failure ExpectStore(const ScenarioCommand& cmd);
    Failure ExpectMissing(const ScenarioCommand& cmd);
    Failure ExpectField(const ScenarioCommand& cmd);
    Failure ExpectGone(const ScenarioCommand& cmd);
    Failure ExpectText(const ScenarioCommand& cmd);
    Failure ExpectActive(const ScenarioCommand& cmd);
    Failure ExpectLog(const ScenarioCommand& cmd);
    Failure ExpectEvent(const ScenarioCommand& cmd);
    Failure ExpectSound(const ScenarioCommand& cmd);
    Failure ExpectMusic(const ScenarioCommand& cmd);
    Failure ExpectCount(const ScenarioCommand& cmd);

    Scene& scene();
    // The command with each $NAME replaced by what its let captured.
    ScenarioCommand WithVariables(const ScenarioCommand& cmd) const;
    // Names of kinds, fields, operations and scenes that nothing registered has make the script
    // malformed; checked once the game's kinds and scenes are known.
    std::optional<std::string> CheckNames(const std::vector<ScenarioCommand>& commands, int& line);

    SimHost& host_;
    ScriptedVideoService& video_;
    MemoryAnalytics& analytics_;
    std::size_t logCursor_ = 0;  // first log line `expect log` has not consumed
    std::map<std::string, ScenarioToken, std::less<>> variables_;
    bool malformed_ = false;  // the failing command named something no kind or scene has
};

// A whole scenario run as `vaultkeeper-sim scenario` does it: a fresh host over `store` with a
// scripted video service and in-memory analytics.
ScenarioOutcome RunScenarioText(std::string_view text, std::string_view fileName, SaveStore& store,
                                SceneRegistrar scenes, SimHost::Options options = {});

}  // namespace vk
