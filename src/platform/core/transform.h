#pragma once

#include <string_view>
#include <vector>

#include "platform/core/space.h"

namespace vk {

class GameObject;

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

    Vec3 localPosition = Vec3(0.0f);
    Quat localRotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    Vec3 localScale = Vec3(1.0f);

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(EulerToQuat(e)); }
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation); }
    void SetLocalEulerAngles(const Vec3& e) { localRotation = EulerToQuat(e); }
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
    void Rotate(const Vec3& eulerDelta) { localRotation = localRotation * EulerToQuat(eulerDelta); }
    void LookAt(const Vec3& worldTarget, const Vec3& up = kUp);

  private:
    friend class GameObject;
    friend class Scene;
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace vk
