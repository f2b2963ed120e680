#include "platform/engine/scene_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace vk {

SceneManager::~SceneManager() {
    UnloadAll();
}

void SceneManager::Register(std::string name, Builder builder) {
    builders_[std::move(name)] = [builder = std::move(builder)](Scene& scene, bool) {
        return std::make_unique<OneStepBuild>(scene, builder);
    };
}

void SceneManager::RegisterStaged(std::string name, StagedBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

std::unique_ptr<SceneBuild> SceneManager::MakeBuild(const std::string& name, Scene& scene,
                                                    bool inBackground) {
    auto it = builders_.find(name);
    if (it == builders_.end()) return nullptr;
    StagedBuilder builder = it->second;
    return builder(scene, inBackground);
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

void SceneManager::DropPendingScene() {
    pendingBuild_.reset();
    pendingDone_ = false;
    if (pendingScene_) pendingScene_->DestroyAll();
    pendingScene_.reset();
}

void SceneManager::UnloadAll() {
    pending_.reset();
    DropPendingScene();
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
        DropPendingScene();
        pending_ = std::make_shared<AsyncSceneLoad>();
        pending_->sceneName = name;
        pendingFrames_ = kAsyncLoadFrames;
        return true;
    }
    engine_.StartServices();
    Unload();
    ++loadCount_;
    auto scene = std::make_unique<Scene>(name, engine_.services(), engine_.config().seed);
    std::unique_ptr<SceneBuild> build = MakeBuild(name, *scene, false);
    while (build->Step()) {
    }
    build.reset();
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
    DropPendingScene();
    pending_ = std::make_shared<AsyncSceneLoad>();
    pending_->sceneName = name;
    pendingFrames_ = 0;
    pendingDone_ = false;
    engine_.StartServices();
    pendingScene_ = std::make_unique<Scene>(name, engine_.services(), engine_.config().seed);
    pendingBuild_ = MakeBuild(name, *pendingScene_, true);
    return pending_;
}

void SceneManager::StepPendingBuild() {
    using Wall = std::chrono::steady_clock;
    const auto start = Wall::now();
    auto spentMs = [&start] {
        return std::chrono::duration<double, std::milli>(Wall::now() - start).count();
    };
    SceneBuild& build = *pendingBuild_;
    bool more = true;
    try {
        if (blockOnWorkers_) {
            // Evenly over the frames before activation, whatever the machine: by the end of
            // frame k, k/(N-1) of the steps known by then; all of them a frame before the last.
            const bool last = pendingFrames_ >= kAsyncLoadFrames - 1;
            const auto due = [&] {
                const double share = static_cast<double>(pendingFrames_) / (kAsyncLoadFrames - 1);
                return static_cast<std::size_t>(
                    std::ceil(share * static_cast<double>(build.stepsKnown())));
            };
            while (more && (last || build.stepsTaken() < due())) more = build.Step();
        } else {
            while (more && !build.Waiting() && spentMs() < kFrameBudgetMs) more = build.Step();
        }
    } catch (...) {
        // A broken scene goes whole; the error goes on to the program's edge.
        pending_.reset();
        DropPendingScene();
        throw;
    }
    pendingDone_ = !more;
}

void SceneManager::ActivatePending() {
    auto load = std::move(pending_);
    pending_.reset();
    if (!pendingScene_) {
        // A switch put off until the frame was over.
        LoadScene(load->sceneName);
    } else {
        pendingBuild_.reset();
        Unload();
        ++loadCount_;
        active_ = std::move(pendingScene_);
        activeName_ = load->sceneName;
    }
    load->progress = 1.0f;
    load->isDone = true;
}

void SceneManager::Update() {
    if (!pending_) return;
    ++pendingFrames_;
    if (pendingBuild_) StepPendingBuild();
    // The bar may not run ahead of the build.
    float share = std::min(1.0f, static_cast<float>(pendingFrames_) / kAsyncLoadFrames);
    if (pendingBuild_ && !pendingDone_) {
        const float built =
            static_cast<float>(pendingBuild_->stepsTaken()) /
            static_cast<float>(std::max<std::size_t>(1, pendingBuild_->stepsKnown()));
        share =
            std::min({share, built, static_cast<float>(kAsyncLoadFrames - 1) / kAsyncLoadFrames});
    }
    // The count of steps grows as the files are read, so the share built can drop: the bar
    // never does.
    pending_->progress = std::max(pending_->progress, std::min(0.9f, 0.9f * share));
    if (pendingFrames_ < kAsyncLoadFrames || !pending_->allowSceneActivation) return;
    if (pendingBuild_ && !pendingDone_) return;
    ActivatePending();
}

}  // namespace vk
