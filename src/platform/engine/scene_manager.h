#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"

namespace vk {

class Engine;
class Scene;

// A scene load in the background: it reports progress and, when asked to wait, holds at 0.9
// until its activation is allowed.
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
    // Frames a background load takes before it is ready to activate.
    static constexpr int kAsyncLoadFrames = 30;

    explicit SceneManager(Engine& engine) : engine_(engine) {}
    ~SceneManager();

    void Register(std::string name, Builder builder);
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
    Engine& engine_;
    std::map<std::string, Builder> builders_;
    std::unique_ptr<Scene> active_;
    std::vector<std::unique_ptr<Scene>> kept_;
    InstanceRegistry keptInstances_;
    std::string activeName_;
    std::shared_ptr<AsyncSceneLoad> pending_;
    int pendingFrames_ = 0;
    int loadCount_ = 0;
};

}  // namespace vk
