#pragma once

// The real game without a window, as tests drive it: the scene built from content/ over a
// memory store, a scripted video service and a fixed seed. Tests step time, press buttons,
// read texts, fields, saved keys and log lines, and can run scenario text on the same game.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/analytics.h"
#include "platform/core/value.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "sim/lib/scenario_runner.h"
#include "sim/lib/sim_host.h"

namespace vk {

class Engine;
class GameObject;
class Scene;

// The repository's content folder.
std::filesystem::path TestContentRoot();

class TestGame {
  public:
    static constexpr std::uint64_t kSeed = 20240611;

    struct Options {
        std::uint64_t seed = kSeed;
        std::string scene = "MainScene";  // started at once; empty to start later
        SceneRegistrar scenes;            // empty: the game's own, from TestContentRoot()
    };

    TestGame();
    explicit TestGame(Options options);

    // Options for a game whose first scene the test starts itself.
    static Options StartLater() {
        Options o;
        o.scene = "";
        return o;
    }

    SimHost& host() { return host_; }
    Engine& engine();
    Scene& scene();
    MemoryStore& store() { return store_; }
    ScriptedVideoService& video() { return video_; }
    MemoryAnalytics& analytics() { return analytics_; }

    // Each adds a test failure saying why when it cannot do what it says.
    void Start(const std::string& scene = "MainScene");
    void Restart();
    void Frames(std::int64_t count = 1);
    void Wait(double seconds);

    // A click, pointer down and pointer up on a BUTTON as scripts name it.
    ::testing::AssertionResult Press(std::string_view button);
    ::testing::AssertionResult Down(std::string_view button);
    ::testing::AssertionResult Up(std::string_view button);

    // Lookups by the names scripts use; a failed one adds a test failure and returns null/empty.
    GameObject* Object(std::string_view path);
    std::string Text(std::string_view object);
    Value Field(std::string_view target, std::string_view field);

    std::optional<StoreValue> Saved(const std::string& key) const { return store_.Get(key); }
    bool Logged(std::string_view line) const;
    const std::vector<LogLine>& LogLines() const { return host_.logLines(); }

    // Scenario text on this game; a script may skip `start` when the game is already running.
    ScenarioOutcome RunScenario(std::string_view text, std::string_view fileName = "test.vks");

  private:
    MemoryStore store_;
    ScriptedVideoService video_;
    MemoryAnalytics analytics_;
    SimHost host_;
    ScenarioRunner runner_;
};

}  // namespace vk
