#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace vk {

class Scene;

// A scene's build cut into steps, so that a load in the background can share the frames with
// the scene on screen. Running the steps one after the other builds the same scene as building
// it at once. Work that a step hands to another thread (reading files, baking) is waited for
// by a later step; Waiting() says whether that step would block now.
class SceneBuild {
  public:
    virtual ~SceneBuild() = default;
    // Does the next step; false once the scene is complete (and from then on).
    virtual bool Step() = 0;
    virtual bool Waiting() const { return false; }
    // Steps taken, and a count of all the steps, which may grow as the build learns more.
    virtual std::size_t stepsTaken() const = 0;
    virtual std::size_t stepsKnown() const = 0;
};

// A builder that knows no steps: all of it is one.
class OneStepBuild final : public SceneBuild {
  public:
    OneStepBuild(Scene& scene, std::function<void(Scene&)> build)
        : scene_(scene), build_(std::move(build)) {}
    bool Step() override {
        if (done_) return false;
        done_ = true;
        build_(scene_);
        return false;
    }
    std::size_t stepsTaken() const override { return done_ ? 1 : 0; }
    std::size_t stepsKnown() const override { return 1; }

  private:
    Scene& scene_;
    std::function<void(Scene&)> build_;
    bool done_ = false;
};

}  // namespace vk
