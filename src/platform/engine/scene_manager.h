#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/engine/scene_build.h"

namespace vk {

class Engine;
class Scene;

// A scene load in the background: it reports progress and, when asked to wait, holds at 0.9
// until its activation is allowed. The scene is built a step at a time over the frames before
// that, off screen; it becomes the active scene only once it is complete.
struct AsyncSceneLoad {
    std::string sceneName;
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
};

// Scenes by name. A builder fills a fresh scene (objects, components, wiring); loading a
// scene unloads the one before it. Objects marked to survive a scene change
// (Scene::DontDestroyOnLoad) stay behind in their old scene, which is kept, runs its frames
// after the active one, and goes once nothing is left in it.
class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;
    // Makes the steps that build a fresh scene. `inBackground` is true for a load behind the
    // active scene, where steps may hand work to other threads; false when the scene is
    // wanted at once.
    using StagedBuilder = std::function<std::unique_ptr<SceneBuild>(Scene&, bool inBackground)>;
    // Frames a background load takes before it is ready to activate.
    static constexpr int kAsyncLoadFrames = 30;
    // Main-thread time a background load may take in one frame when it paces itself by the
    // clock (see SetBackgroundWaits).
    static constexpr double kFrameBudgetMs = 4.0;

    explicit SceneManager(Engine& engine) : engine_(engine) {}
    ~SceneManager();

    void Register(std::string name, Builder builder);
    void RegisterStaged(std::string name, StagedBuilder builder);

    // How a background load shares the frames. By default it spreads its steps evenly over
    // kAsyncLoadFrames frames and waits for its other threads where a step needs them, so
    // every run loads on the same frames (the simulator, tests). With `block` false it works
    // for at most kFrameBudgetMs a frame and never waits: the window's frames stay short, and
    // the load takes as many frames as it needs.
    void SetBackgroundWaits(bool block) { blockOnWorkers_ = block; }
    bool Has(const std::string& name) const { return builders_.count(name) != 0; }
    std::vector<std::string> Names() const;

    // Loads now; false (and a log line) for an unknown name. A builder that throws leaves no
    // scene active and lets the error through to the program's edge.
    bool LoadScene(const std::string& name);
    // Starts a background load; nullptr for an unknown name.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);

    Scene* active() const { return active_.get(); }
    const std::string& activeName() const { return activeName_; }
    int loadCount() const { return loadCount_; }

    // Once a frame, before the scene's frame.
    void Update();
    // Once a frame, after the active scene's frame: the kept scenes' frames.
    void FrameKept();
    // Unloads the active scene, keeping what survives scene changes.
    void Unload();
    // The program's end: the active scene and every kept one go.
    void UnloadAll();

    // Scenes that hold only objects surviving a scene change, oldest first.
    std::vector<Scene*> keptScenes() const;
    InstanceRegistry& keptInstances() { return keptInstances_; }

  private:
    std::unique_ptr<SceneBuild> MakeBuild(const std::string& name, Scene& scene, bool inBackground);
    void DropPendingScene();
    // One frame's share of the background build.
    void StepPendingBuild();
    void ActivatePending();

    Engine& engine_;
    std::map<std::string, StagedBuilder> builders_;
    std::unique_ptr<Scene> active_;
    std::vector<std::unique_ptr<Scene>> kept_;
    InstanceRegistry keptInstances_;
    std::string activeName_;
    std::shared_ptr<AsyncSceneLoad> pending_;
    // The scene a background load builds, and its steps; none for a switch put off until
    // the frame is over.
    std::unique_ptr<Scene> pendingScene_;
    std::unique_ptr<SceneBuild> pendingBuild_;
    int pendingFrames_ = 0;
    bool pendingDone_ = false;
    bool blockOnWorkers_ = true;
    int loadCount_ = 0;
};

}  // namespace vk
