/*
 * Keeps the tree of transforms and works out world poses from local ones. Nothing world-space is
 * stored: each read climbs the parents, and each world setter converts to local space and goes
 * through a local setter. Those setters and SetParent call Touch, which gives a new stamp to this
 * level and tells the levels below and their watchers.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <array>
#include <bit>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/same_bits.h"
#include "platform/core/scene.h"

namespace vk {
void Transform::SetLocalPosition(const Vec3& p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(const Quat& q) {
    if (SameBits(q, localRotation_)) return;
    localRotation_ = q;
    Touch();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    Touch();
}

void Transform::RemoveWatcher(PoseWatcher& w) {
    auto it = std::find(watchers_.begin(), watchers_.end(), &w);
    if (it != watchers_.end()) watchers_.erase(it);
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_) {
        if (c->gameObject().name == childName) return c;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself; SetParent relies on
    // that to refuse making an object its own parent.
    for (const Transform* p = this; p; p = p->parent_) {
        if (p == &other) return true;
    }
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose is read before the link changes, because afterwards the same local values
    // would give a different one.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    // Needed even when the pose is restored below: without worldPositionStays no setter runs, and
    // a setter given the same bits leaves the stamp alone.
    Touch();
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // Divides the parent's scale out again: world scale 2 under a parent of scale 4 becomes
        // local 0.5. On an axis where the parent's scale is 0 the world value is taken as it is.
        SetLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                           ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                           ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
    }
    // Under an inactive parent the object is inactive too (and the other way round).
    gameObject().scene().RefreshActive(gameObject());
}

glm::mat4 Transform::LocalToWorld() const {
    // Read from right to left: a point is scaled, then rotated, then moved, and after that placed
    // by the parent.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->LocalToWorld() * m : m;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vec3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quat& world) {
    // Normalised so that rounding from the inverse and the product does not build up over repeated
    // writes.
    SetLocalRotation(glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world));
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
    const Vec3 d = worldTarget - position();
    // A target at the transform's own position gives no direction, so the rotation stays as it
    // was.
    if (glm::dot(d, d) > 1e-12f) SetRotation(LookRotation(d, up));
}

}  // namespace vk
