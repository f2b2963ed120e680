#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace vk {

class Scene;

// An object's static mark. It reads and writes as a bool; every write that changes it is counted
// (in the whole process), so caches that lean on the marks know when to look at them again.
class StaticMark {
  public:
    StaticMark() = default;
    StaticMark(const StaticMark&) = delete;
    StaticMark& operator=(bool on) {
        if (on != on_) {
            on_ = on;
            changes_.fetch_add(1, std::memory_order_relaxed);
        }
        return *this;
    }
    StaticMark& operator=(const StaticMark& other) { return *this = other.on_; }
    operator bool() const { return on_; }
    // While this stays the same, no object's mark changed.
    static std::uint64_t Changes() { return changes_.load(std::memory_order_relaxed); }

  private:
    bool on_ = false;
    inline static std::atomic<std::uint64_t> changes_{0};
};

class GameObject {
  public:
    GameObject(Scene& scene, std::uint64_t id, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    // Static objects never move once the scene is built; navigation bakes their colliders.
    StaticMark isStatic;

    std::uint64_t id() const { return id_; }
    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyed() const { return destroyPending_; }
    // Marked by Scene::DontDestroyOnLoad (on the root): survives a change of scene.
    bool keptAcrossScenes() const { return keptAcrossScenes_; }
    // "Bank/Desk/Tray" from the root down.
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    Component& Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = c->template As<T>(); t && !c->destroyed_) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = c->template As<T>(); t && !c->destroyed_) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* p = &transform_; p; p = p->parent()) {
            if (T* t = p->gameObject().GetComponent<T>()) return t;
        }
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    friend class Component;
    Scene& scene_;
    std::uint64_t id_;
    Transform transform_;
    bool activeSelf_ = true;
    bool born_ = false;
    bool destroyPending_ = false;
    bool keptAcrossScenes_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace vk
