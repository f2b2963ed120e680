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
// scene unloads the one before it.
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
    void Unload();

  private:
    Engine& engine_;
    std::map<std::string, Builder> builders_;
    std::unique_ptr<Scene> active_;
    std::string activeName_;
    std::shared_ptr<AsyncSceneLoad> pending_;
    int pendingFrames_ = 0;
    int loadCount_ = 0;
};

}  // namespace vk
