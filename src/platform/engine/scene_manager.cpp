#include "platform/engine/scene_manager.h"

#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace vk {

SceneManager::~SceneManager() {
    UnloadAll();
}

void SceneManager::Register(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, b] : builders_) out.push_back(n);
    return out;
}

void SceneManager::Unload() {
    if (!active_) return;
    if (active_->HasKeptObjects()) {
        active_->DestroyAllButKept();
        kept_.push_back(std::move(active_));
    } else {
        active_->DestroyAll();
    }
    active_.reset();
    activeName_.clear();
    // Video actions captured the old scene's components.
    engine_.watchVideo().ForgetSceneActions();
}

void SceneManager::UnloadAll() {
    if (active_) {
        active_->DestroyAll();
        active_.reset();
        activeName_.clear();
    }
    // Newest first: a kept object made later may lean on an older one.
    while (!kept_.empty()) {
        kept_.back()->DestroyAll();
        kept_.pop_back();
    }
}

std::vector<Scene*> SceneManager::keptScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : kept_) out.push_back(s.get());
    return out;
}

void SceneManager::FrameKept() {
    // A kept object may load a scene, which can add a kept scene: step the ones there were.
    for (Scene* s : keptScenes()) s->Frame();
    std::erase_if(kept_, [](const std::unique_ptr<Scene>& s) { return s->objects().empty(); });
}

bool SceneManager::LoadScene(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        engine_.log().Error("Scene '" + name +
                            "' couldn't be loaded because it has not been added to the build.");
        return false;
    }
    if (active_ && active_->inFrame()) {
        // A scene cannot be torn down inside its own frame: switch before the next one.
        pending_ = std::make_shared<AsyncSceneLoad>();
        pending_->sceneName = name;
        pendingFrames_ = kAsyncLoadFrames;
        return true;
    }
    engine_.StartServices();
    Unload();
    ++loadCount_;
    auto scene = std::make_unique<Scene>(name, engine_.services(), engine_.config().seed);
    Builder builder = it->second;
    builder(*scene);
    active_ = std::move(scene);
    activeName_ = name;
    return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Has(name)) {
        engine_.log().Error("Scene '" + name +
                            "' couldn't be loaded because it has not been added to the build.");
        return nullptr;
    }
    pending_ = std::make_shared<AsyncSceneLoad>();
    pending_->sceneName = name;
    pendingFrames_ = 0;
    return pending_;
}

void SceneManager::Update() {
    if (!pending_) return;
    ++pendingFrames_;
    pending_->progress =
        std::min(0.9f, 0.9f * static_cast<float>(pendingFrames_) / kAsyncLoadFrames);
    if (pendingFrames_ < kAsyncLoadFrames || !pending_->allowSceneActivation) return;
    auto load = std::move(pending_);
    pending_.reset();
    LoadScene(load->sceneName);
    load->progress = 1.0f;
    load->isDone = true;
}

}  // namespace vk
