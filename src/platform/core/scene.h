#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/random.h"
#include "platform/core/events.h"
#include "platform/core/frame_list.h"
#include "platform/core/game_object.h"
#include "platform/core/instance_registry.h"
#include "platform/core/scheduler.h"
#include "platform/core/services.h"
#include "platform/core/type_slot.h"
#include "platform/tween/tween_manager.h"

namespace vk {

class ObjectTemplate;

// A per-scene engine system (physics, navigation), made on first use and gone with the scene.
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
};

// Where engine systems (input, physics) hook into the frame.
enum class FramePhase { Input, Navigation, Triggers };

// A scene owns its objects, its routines, its tweens, its random generator and its
// class-wide references.
//
// The frame, in this order and nowhere else:
//   1. input                          (Input hooks)
//   2. Start of components new to play
//   3. Update of every active, enabled component
//   4. due routines and delayed calls
//   5. tweens
//   6. navigation agents move          (Navigation hooks)
//   7. trigger enter/exit              (Triggers hooks)
//   8. LateUpdate
//   9. deferred destruction
class Scene {
  public:
    Scene(std::string name, const Services& services, std::uint64_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const Services& services() const { return services_; }
    const Clock& clock() const { return *services_.clock; }
    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return tweens_; }
    Random& random() { return random_; }
    InstanceRegistry& instances() { return instances_; }
    // Typed game events; see events.h.
    EventBus& events() { return events_; }

    // Objects made here are not awake until Awaken (or Instantiate) runs; content sets their
    // fields in between.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    void Awaken(GameObject& root);
    // Creates, places and wakes an object in one step.
    GameObject& Spawn(std::string name, Transform* parent = nullptr);

    GameObject& Instantiate(const ObjectTemplate& tmpl, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // A copy of a live object and its children, with references inside it pointing into the copy.
    GameObject& Instantiate(GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);

    // Destruction happens at the end of the frame (or after `delay` seconds of game time).
    void Destroy(GameObject& object, float delay = 0.0f);
    void Destroy(Component& component);

    // Unloading: every object gets its disable and destroy hooks, now.
    void DestroyAll();

    // Objects that outlive the scene. The root of `object` (and so its whole tree) stays when
    // the scene manager changes scene: the scene is then kept, holding only such trees, and
    // still runs its frames.
    void DontDestroyOnLoad(GameObject& object);
    bool HasKeptObjects() const;
    // Unloading that spares the kept trees. Registered references (fields) from a kept tree
    // into the rest are cleared before the rest goes, so nothing kept points into freed objects.
    void DestroyAllButKept();
    // "One instance surviving scene changes; a second copy destroys itself": claims the
    // class-wide reference shared by every scene of the engine. The holder is kept across
    // scenes; a second copy destroys its own object and false comes back.
    template <class T>
    bool KeepOneAcrossScenes(T* c) {
        InstanceRegistry& registry = keptRegistry();
        bool destroySelf = false;
        const bool held = registry.Claim(typeid(T), c, InstancePolicy::DestroySecond, &destroySelf);
        if (destroySelf) Destroy(c->gameObject());
        if (held) DontDestroyOnLoad(c->gameObject());
        return held;
    }
    // "The newest one stays, surviving scene changes": claims the class-wide reference shared
    // by every scene of the engine, destroys an older holder's object (in its own scene) and
    // keeps `c` across scenes.
    template <class T>
    void KeepNewestAcrossScenes(T* c) {
        InstanceRegistry& registry = keptRegistry();
        if (auto* older = static_cast<T*>(registry.Find(typeid(T))); older && older != c)
            older->scene().Destroy(older->gameObject());
        bool destroySelf = false;
        registry.Claim(typeid(T), c, InstancePolicy::LastWins, &destroySelf);
        DontDestroyOnLoad(c->gameObject());
    }
    // The instance KeepOneAcrossScenes or KeepNewestAcrossScenes registered, from whichever
    // scene made it.
    template <class T>
    T* KeptInstance() {
        return static_cast<T*>(keptRegistry().Find(TypeSlot<T>(), typeid(T)));
    }

    // One frame, after the engine advanced the clock.
    void Frame();
    bool inFrame() const { return inFrame_; }
    // How many Update and LateUpdate calls the frame has lined up (bench and tests).
    std::size_t frameWorkCount() const { return updates_.size() + lateUpdates_.size(); }
    // Changes whenever a component joins or leaves the scene.
    std::uint64_t componentsVersion() const { return componentsVersion_; }
    // No two scenes of the process share it, even one made where another was freed.
    std::uint64_t serial() const { return serial_; }

    std::size_t AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(std::size_t id);

    // Lookups.
    GameObject* FindById(std::uint64_t id) const;
    std::vector<GameObject*> FindAllNamed(std::string_view name) const;
    // "A/B/C" down from a root, or a unique name; nullptr when missing or ambiguous.
    GameObject* Find(std::string_view path, std::string* error = nullptr) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    std::vector<GameObject*> Roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : ComponentsOfType<T>()) {
            if (c->destroyed_ || (!includeInactive && !c->gameObject().activeInHierarchy()))
                continue;
            return dynamic_cast<T*>(c);
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : ComponentsOfType<T>()) {
            if (c->destroyed_ || (!includeInactive && !c->gameObject().activeInHierarchy()))
                continue;
            out.push_back(dynamic_cast<T*>(c));
        }
        return out;
    }
    // Every component of the scene that is a T, in the scene's order, destroyed ones included;
    // remembered until components come or go, so a steady frame casts nothing. The list is made
    // again in place by the next call after such a change: do not add components while walking it.
    template <class T>
    const std::vector<Component*>& ComponentsOfType() const {
        const std::size_t slot = TypeSlot<T>();
        if (slot >= ofType_.size()) ofType_.resize(slot + 1);
        if (!ofType_[slot]) ofType_[slot] = std::make_unique<TypedList>();
        TypedList& l = *ofType_[slot];
        if (!l.valid || l.version != componentsVersion_) {
            l.list.clear();
            for (Component* c : components_) {
                if (c->As<T>()) l.list.push_back(c);
            }
            l.valid = true;
            l.version = componentsVersion_;
        }
        return l.list;
    }
    // The first component of that kind, active or not; remembered until components come or go,
    // so lookups by kind name cost nothing in a steady frame.
    Component* FindFirstComponentOfKind(const TypeInfo& type) const;
    std::vector<Component*> FindComponentsOfKind(const TypeInfo& type,
                                                 bool includeInactive = true) const;

    // Class-wide references.
    template <class T>
    T* Instance() const {
        return static_cast<T*>(instances_.Find(TypeSlot<T>(), typeid(T)));
    }
    // Claims the class-wide reference for `c` under `policy`; true when `c` holds it after.
    template <class T>
    bool RegisterInstance(T* c, InstancePolicy policy) {
        bool destroySelf = false;
        const bool held = instances_.Claim(typeid(T), c, policy, &destroySelf);
        if (destroySelf) Destroy(c->gameObject());
        return held;
    }

    // The scene's system of kind T, made on first use with T(Scene&).
    // Looked up by T's own number: asked for every frame, the name is never hashed.
    template <class T>
    T& System() {
        const std::size_t slot = TypeSlot<T>();
        if (slot < systemSlots_.size() && systemSlots_[slot])
            return static_cast<T&>(*systemSlots_[slot]);
        auto it = systems_.find(typeid(T));
        if (it == systems_.end())
            it = systems_.emplace(typeid(T), std::make_unique<T>(*this)).first;
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
        systemSlots_[slot] = it->second.get();
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* FindSystem() const {
        const std::size_t slot = TypeSlot<T>();
        if (slot < systemSlots_.size() && systemSlots_[slot])
            return static_cast<T*>(systemSlots_[slot]);
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Keeps something alive as long as the scene (the templates content made for it).
    void KeepAlive(std::shared_ptr<const void> thing) { keepAlive_.push_back(std::move(thing)); }

    // Called by objects and components; not for game code.
    void OnComponentAttached(Component& c);
    void RefreshActive(GameObject& object);

  private:
    InstanceRegistry& keptRegistry() {
        return services_.keptInstances ? *services_.keptInstances : instances_;
    }
    void ReleaseInstances(Component* c);
    void DestroyNow(GameObject& object);
    void ProcessDestroyQueue();
    void RunStarts();
    // Puts a component on the frame's lists once it has an Update or LateUpdate due.
    void TrackFrameWork(Component& c);
    void AddComponentToScene(Component& c);
    void PruneFrameLists();
    static bool FrameWorkDue(const Component& c, bool hasWork);

    std::string name_;
    Services services_;
    std::vector<std::shared_ptr<const void>> keepAlive_;
    Scheduler scheduler_;
    TweenManager tweens_;
    Random random_;
    InstanceRegistry instances_;
    EventBus events_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<std::uint64_t, GameObject*> byId_;
    std::vector<Component*> components_;
    std::uint64_t componentsVersion_ = 0;  // bumped whenever components_ changes
    struct TypedList {
        bool valid = false;
        std::uint64_t version = 0;
        std::vector<Component*> list;
    };
    mutable std::vector<std::unique_ptr<TypedList>> ofType_;  // by TypeSlot
    inline static std::atomic<std::uint64_t> lastSerial_{0};
    const std::uint64_t serial_ = lastSerial_.fetch_add(1, std::memory_order_relaxed) + 1;
    std::uint64_t nextComponentOrder_ = 1;
    // Only the components with frame work are visited each frame; see TrackFrameWork.
    FrameList updates_;
    FrameList lateUpdates_;
    struct KindLookup {
        std::uint64_t version;
        Component* found;
    };
    mutable std::unordered_map<const TypeInfo*, KindLookup> firstOfKind_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct Hook {
        std::size_t id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    std::size_t nextHookId_ = 1;
    // After the objects, so systems go first and never see freed components.
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    // The same systems by TypeSlot<T>(), filled as they are first asked for.
    std::vector<SceneSystem*> systemSlots_;
    std::uint64_t nextObjectId_ = 1;
    bool inFrame_ = false;
};

}  // namespace vk
