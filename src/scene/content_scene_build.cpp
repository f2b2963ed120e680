#include "scene/content_scene_build.h"

#include <chrono>
#include <utility>

#include "cash/counter_content_check.h"
#include "core/level_content_check.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_scene_gather.h"
#include "platform/nav/navigation_world.h"

namespace vk {
namespace {

// What the generic loader cannot judge of the cash counters and the level table, before
// anything is made. Touches nothing but the files, so it may run on any thread.
std::vector<SceneFile> ReadCheckedFiles(const std::filesystem::path& contentRoot,
                                        const std::filesystem::path& file) {
    std::vector<SceneFile> files = ReadSceneFiles(contentRoot, file);
    CheckCounterContent(files);
    CheckLevelContent(files);
    return files;
}

template <class T>
bool Ready(const std::future<T>& f) {
    return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// A count for the loader's steps before it exists: reading, parsing, making, wiring, waking.
constexpr std::size_t kLoadStepsGuess = 5;

}  // namespace

ContentSceneBuild::ContentSceneBuild(Scene& scene, std::filesystem::path contentRoot,
                                     std::filesystem::path file, bool inBackground)
    : scene_(scene),
      contentRoot_(std::move(contentRoot)),
      file_(std::move(file)),
      inBackground_(inBackground) {}

ContentSceneBuild::~ContentSceneBuild() = default;

bool ContentSceneBuild::Waiting() const {
    if (phase_ == Phase::ReadWait) return !Ready(reading_);
    if (phase_ == Phase::NavWait) return !Ready(baking_);
    return false;
}

std::size_t ContentSceneBuild::stepsTaken() const {
    return ownSteps_ + (load_ ? load_->stepsTaken() : 0);
}

std::size_t ContentSceneBuild::stepsKnown() const {
    // Read (and its wait), the loader's steps less its own read, the bake (and its wait).
    const std::size_t own = inBackground_ ? 4 : 2;
    return own + (load_ ? load_->stepsKnown() - 1 : kLoadStepsGuess);
}

void ContentSceneBuild::StartLoad(std::vector<SceneFile> files) {
    load_ = std::make_unique<SceneFileLoad>(scene_, contentRoot_, file_, std::move(files));
    phase_ = Phase::Load;
}

bool ContentSceneBuild::Step() {
    switch (phase_) {
        case Phase::Read:
            ++ownSteps_;
            if (inBackground_) {
                reading_ = std::async(std::launch::async, ReadCheckedFiles, contentRoot_, file_);
                phase_ = Phase::ReadWait;
            } else {
                StartLoad(ReadCheckedFiles(contentRoot_, file_));
            }
            return true;
        case Phase::ReadWait:
            ++ownSteps_;
            StartLoad(reading_.get());
            return true;
        case Phase::Load:
            if (!load_->Step()) phase_ = Phase::Nav;
            return true;
        case Phase::Nav:
            ++ownSteps_;
            StepNav();
            return phase_ != Phase::Done;
        case Phase::NavWait: {
            ++ownSteps_;
            Baked baked = baking_.get();
            scene_.System<NavigationWorld>().Install(std::move(baked.mesh), baked.error,
                                                     baked.stats);
            phase_ = Phase::Done;
            return false;
        }
        case Phase::Done:
            return false;
    }
    return false;
}

void ContentSceneBuild::StepNav() {
    phase_ = Phase::Done;
    // Scenes with walkable floor bake their navigation mesh as they load.
    if (scene_.FindObjectsOfType<NavMeshSurface>(true).empty()) return;
    NavigationWorld& world = scene_.System<NavigationWorld>();
    if (!inBackground_) {
        world.Build();
        return;
    }
    // What to bake is read here, on the scene's thread; the baking touches only that copy.
    NavBuildInput input = GatherSceneNavInput(scene_, scene_.services().log);
    if (input.walkable.empty()) {
        world.Build();  // says why there is no mesh, as a build at once does
        return;
    }
    baking_ =
        std::async(std::launch::async, [input = std::move(input), settings = world.settings()] {
            Baked baked;
            baked.mesh = BuildNavMesh(input, settings, baked.error, &baked.stats);
            return baked;
        });
    phase_ = Phase::NavWait;
}

}  // namespace vk
