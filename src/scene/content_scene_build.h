#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <vector>

#include "platform/content/scene_file_load.h"
#include "platform/engine/scene_build.h"
#include "platform/nav/nav_mesh_builder.h"

namespace vk {

class Scene;

// A scene of the game built from content/scenes/NAME.json in steps: the files read and checked,
// the objects made, wired and woken (SceneFileLoad), then the navigation mesh baked where the
// scene has walkable floor. In the background the reading and the bake run on another thread
// while the scene on screen goes on; otherwise all of it runs here, in the same order.
class ContentSceneBuild final : public SceneBuild {
  public:
    ContentSceneBuild(Scene& scene, std::filesystem::path contentRoot, std::filesystem::path file,
                      bool inBackground);
    ~ContentSceneBuild() override;

    bool Step() override;
    bool Waiting() const override;
    std::size_t stepsTaken() const override;
    std::size_t stepsKnown() const override;

  private:
    enum class Phase { Read, ReadWait, Load, Nav, NavWait, Done };
    struct Baked {
        NavMeshPtr mesh;
        std::string error;
        NavMeshBuildStats stats;
    };

    void StartLoad(std::vector<SceneFile> files);
    void StepNav();

    Scene& scene_;
    std::filesystem::path contentRoot_;
    std::filesystem::path file_;
    bool inBackground_;
    Phase phase_ = Phase::Read;
    std::size_t ownSteps_ = 0;  // steps of this class's own phases
    std::future<std::vector<SceneFile>> reading_;
    std::unique_ptr<SceneFileLoad> load_;
    std::future<Baked> baking_;
};

}  // namespace vk
