/*
 * Keeps an object's own state and tells the scene about changes to it: activation and new
 * components are recorded here first, then reported, while active state and path are worked out by
 * walking up the parents.
 */
#include "platform/core/game_object.h"

#include "platform/core/scene.h"

namespace vk {

GameObject::GameObject(Scene& scene, std::uint64_t id, std::string n)
    : name(std::move(n)), scene_(scene), id_(id), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Changed before the refresh, so activeInHierarchy gives the new answer while it runs.
    activeSelf_ = active;
    scene_.RefreshActive(*this);
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* p = transform_.parent(); p; p = p->parent())
        path = p->gameObject().name + "/" + path;
    return path;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    // The owner must be set before the scene is told, since the component's scene() and
    // transform() dereference it.
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    scene_.OnComponentAttached(ref);
    return ref;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        if (!c->destroyed_ && type.isInstance && type.isInstance(*c)) return c.get();
    }
    return nullptr;
}

}  // namespace vk
