#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace vk {
namespace {

// Exact at both ends, so a finished tween holds precisely its end (or start) value.
float LerpExact(float a, float b, float p) {
    if (p == 0.0f) return a;
    if (p == 1.0f) return b;
    return a + (b - a) * p;
}

glm::vec3 LerpExact(const glm::vec3& a, const glm::vec3& b, float p) {
    if (p == 0.0f) return a;
    if (p == 1.0f) return b;
    return a + (b - a) * p;
}

// q and -q are the same rotation; flipping to the same hemisphere picks the short arc. Works for
// progress outside [0, 1] too (Back and Elastic overshoot).
glm::quat SlerpShortest(glm::quat a, glm::quat b, float p) {
    a = glm::normalize(a);
    b = glm::normalize(b);
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) return glm::normalize(a + (b - a) * p);  // sin(theta) too small
    const float theta = std::acos(cosTheta);
    const glm::quat mixed = a * std::sin((1.0f - p) * theta) + b * std::sin(p * theta);
    return glm::normalize(mixed / std::sin(theta));
}

double SanitizedSeconds(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}

}  // namespace

struct TweenManager::Tween {
    TweenId id = 0;
    TweenOptions options;
    // Reads the start value (typed helpers) and yields the per-frame function; run once, when
    // the delay ends.
    std::function<std::function<void(float)>()> begin;
    std::function<void(float)> apply;
    double delayLeft = 0;
    double elapsed = 0;       // seconds into the current loop
    long long loopsDone = 0;  // a tween looping forever keeps only the parity
    bool started = false;
    bool dead = false;

    bool Forever() const { return options.loops < 0; }
    bool Backward() const { return options.loopType == LoopType::Yoyo && loopsDone % 2 == 1; }
    float FinalProgress() const {
        const bool endsBack =
            !Forever() && options.loopType == LoopType::Yoyo && options.loops % 2 == 0;
        return endsBack ? 0.0f : 1.0f;
    }
};

// Keeps callbackDepth_ balanced even if a callback throws.
class TweenManager::CallbackScope {
  public:
    explicit CallbackScope(TweenManager& manager) : manager_(manager) { ++manager_.callbackDepth_; }
    ~CallbackScope() { manager_.EndCallbacks(); }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

  private:
    TweenManager& manager_;
};

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenId TweenManager::Custom(std::function<void(float)> apply, TweenOptions options) {
    if (!apply) return 0;
    return Add([apply = std::move(apply)]() mutable { return std::move(apply); },
               std::move(options));
}

TweenId TweenManager::Float(std::function<float()> get, std::function<void(float)> set, float end,
                            TweenOptions options) {
    if (!get || !set) return 0;
    auto begin = [get = std::move(get), set = std::move(set), end]() mutable {
        const float start = get();
        return std::function<void(float)>(
            [set = std::move(set), start, end](float p) { set(LerpExact(start, end, p)); });
    };
    return Add(std::move(begin), std::move(options));
}

TweenId TweenManager::Vec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                           glm::vec3 end, TweenOptions options) {
    if (!get || !set) return 0;
    auto begin = [get = std::move(get), set = std::move(set), end]() mutable {
        const glm::vec3 start = get();
        return std::function<void(float)>(
            [set = std::move(set), start, end](float p) { set(LerpExact(start, end, p)); });
    };
    return Add(std::move(begin), std::move(options));
}

TweenId TweenManager::Rotation(std::function<glm::quat()> get, std::function<void(glm::quat)> set,
                               glm::quat end, TweenOptions options) {
    if (!get || !set) return 0;
    auto begin = [get = std::move(get), set = std::move(set), end]() mutable {
        const glm::quat start = get();
        return std::function<void(float)>([set = std::move(set), start, end](float p) {
            if (p == 0.0f) {
                set(start);
            } else if (p == 1.0f) {
                set(end);
            } else {
                set(SlerpShortest(start, end, p));
            }
        });
    };
    return Add(std::move(begin), std::move(options));
}

TweenId TweenManager::Add(std::function<std::function<void(float)>()> begin, TweenOptions options) {
    auto tween = std::make_unique<Tween>();
    tween->id = nextId_++;
    tween->begin = std::move(begin);
    tween->options = std::move(options);
    tween->options.duration = static_cast<float>(SanitizedSeconds(tween->options.duration));
    tween->delayLeft = SanitizedSeconds(tween->options.delay);
    if (tween->options.loops == 0) tween->options.loops = 1;

    const TweenId id = tween->id;
    // Appending to tweens_ while Update walks it would move the elements under the loop.
    (callbackDepth_ > 0 ? pending_ : tweens_).push_back(std::move(tween));
    ++liveCount_;
    return id;
}

TweenManager::Tween* TweenManager::Find(TweenId id) const {
    const auto byId = [](const std::unique_ptr<Tween>& tween, TweenId value) {
        return tween->id < value;
    };
    for (const auto* list : {&tweens_, &pending_}) {
        const auto it = std::lower_bound(list->begin(), list->end(), id, byId);
        if (it != list->end() && (*it)->id == id) return it->get();
    }
    return nullptr;
}

bool TweenManager::IsActive(TweenId id) const {
    const Tween* tween = Find(id);
    return tween != nullptr && !tween->dead;
}

bool TweenManager::Kill(TweenId id, bool complete) {
    Tween* tween = Find(id);
    if (tween == nullptr || tween->dead) return false;
    CallbackScope scope(*this);
    Finish(*tween, complete);
    return true;
}

int TweenManager::KillTarget(const void* target, bool complete) {
    if (target == nullptr) return 0;
    // Ids first: onComplete may start tweens, which must neither be killed here nor move the
    // lists under the loop.
    std::vector<TweenId> ids;
    for (const auto* list : {&tweens_, &pending_}) {
        for (const auto& tween : *list) {
            if (!tween->dead && tween->options.target == target) ids.push_back(tween->id);
        }
    }
    CallbackScope scope(*this);
    int killed = 0;
    for (TweenId id : ids) {
        Tween* tween = Find(id);
        if (tween == nullptr || tween->dead) continue;  // an earlier onComplete killed it
        Finish(*tween, complete);
        ++killed;
    }
    return killed;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    if (callbackDepth_ > 0) return;
    const double scaled = SanitizedSeconds(scaledDt);
    const double unscaled = SanitizedSeconds(unscaledDt);
    CallbackScope scope(*this);
    // Nothing is appended to tweens_ or removed from it until the scope ends, so indices and
    // references stay valid whatever the callbacks do.
    for (const auto& tween : tweens_) {
        if (!tween->dead) Step(*tween, tween->options.unscaled ? unscaled : scaled);
    }
}

void TweenManager::Step(Tween& tween, double dt) {
    if (tween.delayLeft > 0) {
        tween.delayLeft -= dt;
        if (tween.delayLeft > 0) return;
        dt = -tween.delayLeft;  // the part of the frame after the delay counts
        tween.delayLeft = 0;
    }
    if (!tween.started) {
        tween.started = true;
        tween.apply = std::exchange(tween.begin, nullptr)();
        if (tween.dead) return;  // the getter killed it
    }

    const double duration = tween.options.duration;
    if (duration <= 0) {
        Finish(tween, true);
        return;
    }
    tween.elapsed += dt;
    if (tween.elapsed >= duration) {
        const double loops = std::floor(tween.elapsed / duration);
        if (!tween.Forever() &&
            static_cast<double>(tween.loopsDone) + loops >= tween.options.loops) {
            Finish(tween, true);
            return;
        }
        if (tween.Forever()) {
            tween.loopsDone = (tween.loopsDone + static_cast<long long>(std::fmod(loops, 2.0))) % 2;
        } else {
            tween.loopsDone += static_cast<long long>(loops);
        }
        tween.elapsed = std::clamp(tween.elapsed - loops * duration, 0.0, duration);
    }
    const auto progress = static_cast<float>(tween.elapsed / duration);
    tween.apply(EaseValue(tween.options.ease, tween.Backward() ? 1.0f - progress : progress));
}

void TweenManager::Finish(Tween& tween, bool setFinalValue) {
    // Dead before any callback runs, so a callback that kills it again gets false and nothing
    // completes twice.
    tween.dead = true;
    --liveCount_;
    if (!setFinalValue) return;
    if (!tween.started) {  // killed during its delay: the start value is read now
        tween.started = true;
        tween.apply = std::exchange(tween.begin, nullptr)();
    }
    // Empty only when the tween's own getter killed it, before there was a start to move from.
    if (tween.apply) tween.apply(tween.FinalProgress());
    if (tween.options.onComplete) tween.options.onComplete();
}

void TweenManager::EndCallbacks() {
    if (--callbackDepth_ > 0) return;
    const auto isDead = [](const std::unique_ptr<Tween>& tween) { return tween->dead; };
    std::erase_if(tweens_, isDead);
    std::erase_if(pending_, isDead);
    // Pending ids are all newer than the ones in tweens_, so the order by id holds.
    for (auto& tween : pending_) tweens_.push_back(std::move(tween));
    pending_.clear();
}

}  // namespace vk
