#include "platform/physics/camera.h"

#include <algorithm>
#include <cmath>

namespace vk {
namespace {

// A screen of no size is treated as one pixel, so a minimised window gives a ray, not NaN.
float Usable(float size) {
    return std::isfinite(size) && size >= 1.0f ? size : 1.0f;
}

}  // namespace

float Camera::TanHalfFov() const {
    const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1e-3f, 179.0f) : 60.0f;
    return std::tan(glm::radians(fov) * 0.5f);
}

Ray Camera::ScreenPointToRay(float px, float py, float screenW, float screenH) const {
    const float w = Usable(screenW);
    const float h = Usable(screenH);
    const Vec3 position = transform().position();
    const Quat rotation = glm::normalize(transform().rotation());
    if (!std::isfinite(px) || !std::isfinite(py)) return {position, rotation * kForward};
    const float tanHalf = TanHalfFov();
    const float ndcX = 2.0f * px / w - 1.0f;
    const float ndcY = 1.0f - 2.0f * py / h;
    // The point on the plane one unit ahead, in the camera's frame.
    const Vec3 local(ndcX * tanHalf * (w / h), ndcY * tanHalf, 1.0f);
    const float nearPlane = std::isfinite(nearClipPlane) ? std::max(nearClipPlane, 0.0f) : 0.0f;
    return {position + rotation * (local * nearPlane), glm::normalize(rotation * local)};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, float screenW, float screenH) const {
    const float w = Usable(screenW);
    const float h = Usable(screenH);
    const Quat rotation = glm::normalize(transform().rotation());
    const Vec3 local = glm::conjugate(rotation) * (world - transform().position());
    // On the camera's own plane there is no projection; nudge off it rather than divide by zero.
    const float z = std::abs(local.z) < 1e-6f ? (local.z < 0.0f ? -1e-6f : 1e-6f) : local.z;
    const float tanHalf = TanHalfFov();
    const float ndcX = local.x / (z * tanHalf * (w / h));
    const float ndcY = local.y / (z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * w, (1.0f - ndcY) * 0.5f * h, local.z};
}

Camera* Camera::main(Scene& scene) {
    CameraList* list = scene.FindSystem<CameraList>();
    if (!list) return nullptr;
    for (Camera* c : list->cameras) {
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera") &&
            !c->gameObject().IsDestroyed()) {
            return c;
        }
    }
    return nullptr;
}

void Camera::OnEnable() {
    if (listed_) return;
    scene().System<CameraList>().cameras.push_back(this);
    listed_ = true;
}

void Camera::OnDisable() {
    Unlist();
}

void Camera::OnDestroy() {
    Unlist();
}

void Camera::Unlist() {
    if (!listed_) return;
    if (CameraList* list = scene().FindSystem<CameraList>()) std::erase(list->cameras, this);
    listed_ = false;
}

}  // namespace vk
