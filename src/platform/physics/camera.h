#pragma once

#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_types.h"

namespace vk {

// A perspective view along its object's forward (z), y up, x right. Screen points are pixels
// from the top-left corner, y growing downwards. The object's scale does not affect the view.
class Camera : public Component {
    VK_COMPONENT(Camera)
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // The ray from the near plane through a screen point, direction of unit length.
    Ray ScreenPointToRay(float px, float py, float screenW, float screenH) const;
    // Pixels across and down, and z the depth along the view (negative behind the camera; a
    // point behind projects mirrored, so check z before drawing at x, y).
    Vec3 WorldToScreenPoint(Vec3 world, float screenW, float screenH) const;

    // The first enabled camera on an active object tagged "MainCamera", in the order the cameras
    // were enabled; nullptr when there is none.
    static Camera* main(Scene& scene);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<Camera>& t) {
        t.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .op("WorldToScreenPoint", &Camera::WorldToScreenPoint);
    }

  private:
    // tan of half the vertical view angle, kept inside a usable range.
    float TanHalfFov() const;
    void Unlist();
    bool listed_ = false;
};

// The enabled cameras of a scene, so finding the main one is not a search of every component.
class CameraList : public SceneSystem {
  public:
    explicit CameraList(Scene&) {}
    std::vector<Camera*> cameras;
};

}  // namespace vk
