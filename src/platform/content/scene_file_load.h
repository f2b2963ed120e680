#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/content/scene_files.h"
#include "platform/content/scene_loader.h"

namespace vk {

class Scene;

// LoadSceneFile cut into small steps, so that a scene can be built behind a splash a little
// each frame. Running every step in a row is exactly LoadSceneFile: the same checks, the same
// objects made in the same order, the same errors. Each step is one piece of work: parsing one
// file, checking one template, making one root object's tree, waking one root's tree.
class SceneFileLoad {
  public:
    // `files` are the files ReadSceneFiles gave for `file`, when the caller has them already.
    SceneFileLoad(Scene& scene, std::filesystem::path contentRoot, std::filesystem::path file,
                  std::vector<SceneFile> files = {});
    ~SceneFileLoad();
    SceneFileLoad(const SceneFileLoad&) = delete;
    SceneFileLoad& operator=(const SceneFileLoad&) = delete;

    // Does the next step; false once the load is complete (and from then on). Throws
    // ContentError as LoadSceneFile does; objects already made are handed to Scene::Destroy.
    bool Step();
    // The roots are made and wired; only waking them is left. Steps until then never run
    // a component's own code.
    bool builtButAsleep() const;
    bool done() const;
    // Steps taken, and a count of the steps there will be (it grows as the files are read).
    std::size_t stepsTaken() const { return taken_; }
    std::size_t stepsKnown() const;

    const SceneContent& content() const { return content_; }

  private:
    struct Parsed;
    enum class Phase { Read, Parse, Link, CheckTemplates, Create, Wire, Awaken, Done };

    void StepRead();
    void StepParse();
    void StepLink();
    void StepCheckTemplate();
    void StepCreate();
    void StepWire();
    void StepAwaken();
    void Abandon();

    Scene& scene_;
    std::filesystem::path contentRoot_;
    std::filesystem::path file_;
    std::vector<SceneFile> files_;
    std::unique_ptr<Parsed> parsed_;
    SceneContent content_;
    Phase phase_ = Phase::Read;
    // Components wired in one step.
    static constexpr std::size_t kWireSlice = 128;

    std::size_t index_ = 0;
    bool wiringEvents_ = false;
    std::size_t wireSteps_ = 0;
    std::size_t taken_ = 0;
};

}  // namespace vk
