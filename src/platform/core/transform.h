#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/space.h"

namespace vk {

class GameObject;

// Hears, while the change is being made, that a transform's world pose changed (its own level or
// a parent's), so a cache of something placed by it can note that it is stale. It must only take
// note: the transforms are part way through the change.
class PoseWatcher {
  public:
    virtual void OnWorldPoseChanged() = 0;

  protected:
    ~PoseWatcher() = default;
};

// Position, rotation and scale of an object relative to its parent.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t i) const {
        return i < children_.size() ? children_[i] : nullptr;
    }
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform& other) const;

    // Keeps the world pose by default, as re-parenting in an editor does.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    // Writing the value already held changes nothing, not even the change stamp.
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);

    // Taken afresh whenever this level's local pose or parent changes, and never given to two
    // changes in the process: the same stamp means this level is as it was. Caches of world
    // poses compare the world stamp below instead of the poses themselves.
    std::uint64_t changeStamp() const { return stamp_; }
    // The newest change stamp of this level and of every parent above it: the same number means
    // the world pose is as it was. A change passes its stamp down to the levels below.
    std::uint64_t worldStamp() const { return worldStamp_; }

    // A watcher hears every change of the world pose until it is taken off again; it must be
    // taken off before it goes away.
    void AddWatcher(PoseWatcher& w) { watchers_.push_back(&w); }
    void RemoveWatcher(PoseWatcher& w);

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(EulerToQuat(e)); }
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(EulerToQuat(e)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    glm::mat4 LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vec3& eulerDelta) {
        SetLocalRotation(localRotation_ * EulerToQuat(eulerDelta));
    }
    void LookAt(const Vec3& worldTarget, const Vec3& up = kUp);

  private:
    friend class GameObject;
    friend class Scene;
    // Shared by every scene in the process (games may run on several threads at once).
    inline static std::atomic<std::uint64_t> lastStamp_{0};
    static std::uint64_t NextStamp() {
        return lastStamp_.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    void Touch() {
        stamp_ = NextStamp();
        PassDown(stamp_);
    }
    void PassDown(std::uint64_t stamp) {
        worldStamp_ = stamp;
        for (PoseWatcher* w : watchers_) w->OnWorldPoseChanged();
        for (Transform* c : children_) c->PassDown(stamp);
    }
    // For the scene tearing objects apart, which sets the links directly.
    void DropParentLink() {
        parent_ = nullptr;
        Touch();
    }

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::vector<PoseWatcher*> watchers_;
    Vec3 localPosition_ = Vec3(0.0f);
    Quat localRotation_ = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    Vec3 localScale_ = Vec3(1.0f);
    std::uint64_t stamp_ = NextStamp();
    std::uint64_t worldStamp_ = stamp_;
};

}  // namespace vk
