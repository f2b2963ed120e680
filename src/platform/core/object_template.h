#pragma once

#include <string>

namespace vk {

class GameObject;
class Scene;
class Transform;

// An object description that can be instantiated into a scene (a customer, a cash bundle).
class ObjectTemplate {
  public:
    virtual ~ObjectTemplate() = default;
    virtual const std::string& Name() const = 0;
    // Creates the objects not yet awake; Scene::Instantiate places and wakes them.
    virtual GameObject& Build(Scene& scene, Transform* parent) const = 0;
};

}  // namespace vk
