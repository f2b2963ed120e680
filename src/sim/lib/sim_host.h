#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.h"

namespace vk {

class AnalyticsSink;
class Engine;
class RewardedVideoService;
class SaveStore;
class Scene;
class SceneManager;

// Fills a fresh engine's scene list.
using SceneRegistrar = std::function<void(SceneManager&)>;

// The game's own kinds and scenes, built from the content folder.
SceneRegistrar GameScenes(std::filesystem::path contentRoot);

// The game without a window: one Engine over services the caller owns. The engine is built at
// the first Start, since the seed must be known by then; scripts and tests set it up first.
class SimHost {
  public:
    struct Options {
        std::uint64_t seed = 1;
        // Keep every log line for checks (scenarios, tests); long runs leave this off.
        bool recordLog = true;
        // Where log lines are echoed as they happen, from the engine's first line on.
        std::ostream* echo = nullptr;
        LogLevel echoLevel = LogLevel::Info;
        // Called after every frame with the scene and the frame's number (from 1); false
        // stops the run there: no further frame is stepped.
        std::function<bool(Scene&, std::int64_t)> afterFrame = {};
        // Fast-forward: the crowd steps once every this many frames (see Services).
        int crowdStepFrames = 1;
        // Threads for the crowd (see Services); the game is the same with any number.
        int crowdThreads = 1;
    };

    SimHost(SaveStore& store, AnalyticsSink& analytics, RewardedVideoService& video,
            SceneRegistrar scenes, Options options);
    ~SimHost();
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    SaveStore& store() { return store_; }
    // Takes effect at the first Start; false once the engine exists.
    bool SetSeed(std::uint64_t seed);
    std::uint64_t seed() const { return options_.seed; }

    bool started() const { return engine_ != nullptr; }
    // Only once started.
    Engine& engine() { return *engine_; }
    Scene* scene();
    const std::string& sceneName() const;

    // The scenes the game has (builds the engine, as Start would).
    bool HasScene(const std::string& name);
    std::vector<std::string> SceneNames();

    // Loads `name`, replacing the scene before it; false with `error` for an unknown scene.
    bool Start(const std::string& name, std::string& error);
    // The current scene again, over the same store.
    bool Restart(std::string& error);

    // Fixed frames of 1/60 s; stops early once the game asks to quit. Returns frames stepped.
    std::int64_t Frames(std::int64_t count);
    // Real seconds of fixed frames, rounded to the nearest frame.
    std::int64_t Wait(double seconds);
    // Normal exit: the engine flushes the store.
    void Quit();
    bool quitRequested() const;
    // The afterFrame check asked to stop.
    bool stoppedByCheck() const { return stoppedByCheck_; }
    std::int64_t framesStepped() const { return framesStepped_; }

    // Every line logged since the engine was built (with recordLog).
    const std::vector<LogLine>& logLines() const { return logLines_; }

  private:
    void Build();

    SaveStore& store_;
    AnalyticsSink& analytics_;
    RewardedVideoService& video_;
    SceneRegistrar scenes_;
    Options options_;
    std::vector<LogLine> logLines_;
    std::unique_ptr<Engine> engine_;
    std::int64_t framesStepped_ = 0;
    bool stoppedByCheck_ = false;
};

}  // namespace vk
