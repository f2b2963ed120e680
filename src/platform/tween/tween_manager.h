#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/tween/tween_options.h"

namespace vk {

// Owns every running tween of a scene. Callbacks (setters, onComplete) may start and kill tweens,
// themselves included, at any time: tweens started inside a callback first run on the next
// Update, and a tween killed inside a callback gets no further calls.
//
// A tween ends on exactly its final value: the end value, or the start value after an even
// number of Yoyo loops. Kill(id, true) jumps there too; a tween looping forever jumps to the end.
class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The building block of the typed helpers: apply receives the eased progress each frame
    // (exactly 0 or 1 at the ends). Returns 0 and starts nothing when apply is empty.
    TweenId Custom(std::function<void(float)> apply, TweenOptions options);

    // The start value is read through get when the delay ends, not when the tween is made.
    // Each returns 0 and starts nothing when get or set is empty.
    TweenId Float(std::function<float()> get, std::function<void(float)> set, float end,
                  TweenOptions options);
    TweenId Vec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
                 TweenOptions options);
    // Turns the shortest way, whichever sign the quaternions carry.
    TweenId Rotation(std::function<glm::quat()> get, std::function<void(glm::quat)> set,
                     glm::quat end, TweenOptions options);

    // False when id is not active (finished, killed, never made). complete = true sets the final
    // value and runs onComplete; false just stops where it is.
    bool Kill(TweenId id, bool complete = false);
    // Kills the tweens of target that are active when called (not ones their onComplete starts).
    // Returns how many were killed; a null target matches nothing.
    int KillTarget(const void* target, bool complete = false);

    bool IsActive(TweenId id) const;
    std::size_t ActiveCount() const { return liveCount_; }

    // Once per frame. Negative or non-finite times count as 0. A call from inside one of this
    // manager's own callbacks is ignored, so a frame never steps twice.
    void Update(float scaledDt, float unscaledDt);

  private:
    struct Tween;
    class CallbackScope;

    Tween* Find(TweenId id) const;
    TweenId Add(std::function<std::function<void(float)>()> begin, TweenOptions options);
    void Step(Tween& tween, double dt);
    void Finish(Tween& tween, bool setFinalValue);
    void EndCallbacks();

    // Sorted by id, because ids only grow and new tweens are appended.
    std::vector<std::unique_ptr<Tween>> tweens_;
    // Tweens made while a callback runs wait here so the loop over tweens_ is never disturbed.
    std::vector<std::unique_ptr<Tween>> pending_;
    TweenId nextId_ = 1;
    std::size_t liveCount_ = 0;
    int callbackDepth_ = 0;  // > 0 while any callback of ours may be on the stack
};

}  // namespace vk
