/*
 * Owns one Engine and drives it frame by frame, over a store, analytics sink and video service
 * that must outlive the host. The engine is built on first need from the options as they stand
 * then, and later scene loads reuse it. Frames does all the stepping, and Wait goes through it
 * too. A quit request or a failed afterFrame check ends the stepping for good, as nothing here
 * clears either one.
 */
#include "sim/lib/sim_host.h"

#include "platform/engine/engine.h"
#include "scene/scene_catalog.h"
#include "sim/lib/scenario_numbers.h"

namespace vk {

SceneRegistrar GameScenes(std::filesystem::path contentRoot) {
    // The function keeps its own copy of the root, since it runs later, when the engine is built.
    return [root = std::move(contentRoot)](SceneManager& scenes) {
        RegisterGameTypes();
        RegisterGameScenes(scenes, root);
    };
}

SimHost::SimHost(SaveStore& store, AnalyticsSink& analytics, RewardedVideoService& video,
                 SceneRegistrar scenes, Options options)
    : store_(store),
      analytics_(analytics),
      video_(video),
      scenes_(std::move(scenes)),
      options_(options) {}

// Defined here because the header only declares Engine, and unique_ptr needs the full type to
// delete it.
SimHost::~SimHost() = default;

bool SimHost::SetSeed(std::uint64_t seed) {
    // HasScene and SceneNames build the engine as well, so asking for scenes also fixes the seed.
    if (engine_) return false;
    options_.seed = seed;
    return true;
}

Scene* SimHost::scene() {
    return engine_ ? engine_->scene() : nullptr;
}

const std::string& SimHost::sceneName() const {
    // The name is returned by reference, so the empty one must outlive the call.
    static const std::string none;
    return engine_ ? engine_->scenes().activeName() : none;
}

void SimHost::Build() {
    EngineConfig config;
    config.seed = options_.seed;
    config.crowdStepFrames = options_.crowdStepFrames;
    config.crowdThreads = options_.crowdThreads;
    engine_ = std::make_unique<Engine>(config, store_, analytics_, video_);
    if (options_.echo) engine_->log().SetEcho(options_.echo, options_.echoLevel);
    if (options_.recordLog) {
        // The sink holds `this`, which stays valid because the host cannot be copied. logLines_ is
        // declared before engine_ and so is destroyed after it, which keeps it usable while the
        // engine shuts down.
        engine_->log().AddSink([this](const LogLine& line) { logLines_.push_back(line); });
    }
    if (scenes_) scenes_(engine_->scenes());
}

bool SimHost::HasScene(const std::string& name) {
    if (!engine_) Build();
    return engine_->scenes().Has(name);
}

std::vector<std::string> SimHost::SceneNames() {
    if (!engine_) Build();
    return engine_->scenes().Names();
}

bool SimHost::Start(const std::string& name, std::string& error) {
    if (!engine_) Build();
    SceneManager& scenes = engine_->scenes();
    if (!scenes.Has(name)) {
        error = "no scene named \"" + name + "\" (scenes:";
        for (const auto& n : scenes.Names()) error += " " + n;
        error += ")";
        return false;
    }
    if (!scenes.LoadScene(name)) {
        error = "scene \"" + name + "\" did not load";
        return false;
    }
    return true;
}

bool SimHost::Restart(std::string& error) {
    if (!engine_ || sceneName().empty()) {
        error = "there is no scene to restart";
        return false;
    }
    // A copy, because sceneName() refers to the engine's active name, which loading may change.
    const std::string name = sceneName();
    return Start(name, error);
}

// Returns the frames of this call, while framesStepped_ runs on across calls and scenes. If the
// check fails on frame 90 of 600, this returns 90, that frame included, and the next call returns
// 0.
std::int64_t SimHost::Frames(std::int64_t count) {
    if (!engine_) return 0;
    std::int64_t stepped = 0;
    while (stepped < count && !engine_->quitRequested() && !stoppedByCheck_) {
        engine_->StepFixed();
        ++stepped;
        ++framesStepped_;
        if (options_.afterFrame && scene() && !options_.afterFrame(*scene(), framesStepped_)) {
            stoppedByCheck_ = true;
        }
    }
    return stepped;
}

std::int64_t SimHost::Wait(double seconds) {
    return Frames(FramesForSeconds(seconds));
}

void SimHost::Quit() {
    if (engine_) engine_->Quit();
}

bool SimHost::quitRequested() const {
    return engine_ && engine_->quitRequested();
}

}  // namespace vk
