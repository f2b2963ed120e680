/*
 * Runs the life of a scene's objects, from creation to freeing, and drives one frame at a time.
 * CreateObject makes an object that gets no hooks until Awaken marks it born; RefreshActive then
 * matches Awake, OnEnable and OnDisable to the object's active state. Components wait in
 * pendingStart_ for RunStarts, and TrackFrameWork puts those with frame work on the lists that
 * Frame walks. Destroy only queues; ProcessDestroyQueue calls the last hooks, drops the raw
 * pointers kept in lists and caches, and frees the memory after that. The flags destroyPending_
 * and destroyed_ mark what is dead but not yet freed, so code that walks the containers has to
 * test them.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <unordered_map>

#include "platform/base/log.h"
#include "platform/core/object_template.h"

namespace vk {

// services.clock must not be null: it is dereferenced here and again by clock().
Scene::Scene(std::string name, const Services& services, std::uint64_t seed)
    : name_(std::move(name)), services_(services), scheduler_(*services.clock), random_(seed) {}

Scene::~Scene() {
    // Tear down without running game hooks: the scene is going away as a whole.
    for (Component* c : components_) {
        scheduler_.StopOwner(c);
        c->destroyed_ = true;
    }
    // Links between transforms are cut before objects_ frees its objects one by one, so no
    // transform is left linked to a relative that has already gone.
    for (auto& o : objects_) {
        o->transform_.DropParentLink();
        o->transform_.children_.clear();
    }
    // Systems going away are found, if at all, the slow way, never through a stale slot.
    systemSlots_.clear();
}

// Ids count up and are not used again, so an id kept after its object is gone finds nothing rather
// than a newer object. The reference stays good when objects_ grows, since the vector moves only
// the owning pointers.
GameObject& Scene::CreateObject(std::string objectName, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, nextObjectId_++, std::move(objectName));
    GameObject& ref = *obj;
    byId_[ref.id()] = &ref;
    objects_.push_back(std::move(obj));
    if (parent) ref.transform_.SetParent(parent, false);
    return ref;
}

GameObject& Scene::Spawn(std::string objectName, Transform* parent) {
    GameObject& o = CreateObject(std::move(objectName), parent);
    Awaken(o);
    return o;
}

// Marks the whole tree born before the first hook runs, because RefreshActive turns back at an
// object that is not born and could not descend from the root. Its call on the root normally wakes
// the tree; the later calls then find the flags already set and change nothing.
void Scene::Awaken(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    std::vector<GameObject*> order;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->born_ = true;
        order.push_back(o);
        // Children are pushed in reverse so that the first one is popped first: a root with
        // children A and B gives root, A, everything under A, then B.
        for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend();
             ++it) {
            stack.push_back(&(*it)->gameObject());
        }
    }
    for (GameObject* o : order) RefreshActive(*o);
}

// Order numbers rise with each addition and erasing keeps the sequence, so components_ stays
// sorted by order_. The version bump makes the remembered per-type lists out of date.
void Scene::AddComponentToScene(Component& c) {
    c.order_ = nextComponentOrder_++;
    components_.push_back(&c);
    ++componentsVersion_;
}

// The one test for belonging on a frame list, used both to add and to prune, so the two cannot
// disagree.
bool Scene::FrameWorkDue(const Component& c, bool hasWork) {
    return hasWork && c.started_ && c.onEnabled_ && !c.destroyed_;
}

// Called on enabling and on starting; whichever comes second meets the condition. The in-list
// flags prevent a double entry when a component is disabled and enabled again before the next
// prune, while its old entry is still there.
void Scene::TrackFrameWork(Component& c) {
    if (!c.inUpdateList_ && FrameWorkDue(c, c.hasUpdate_)) {
        c.inUpdateList_ = true;
        updates_.Add(&c, c.order_);
    }
    if (!c.inLateList_ && FrameWorkDue(c, c.hasLateUpdate_)) {
        c.inLateList_ = true;
        lateUpdates_.Add(&c, c.order_);
    }
}

void Scene::OnComponentAttached(Component& c) {
    AddComponentToScene(c);
    ++componentsVersion_;
    // On a born object RefreshActive may queue the same component a second time. That is harmless,
    // as RunStarts skips whatever has already started.
    pendingStart_.push_back(&c);
    if (c.owner_->born_) RefreshActive(*c.owner_);
}

// Activity is worked out once, then applied to the components in order and to the children after
// them. Calling it again without a change of state runs no hooks.
void Scene::RefreshActive(GameObject& object) {
    if (!object.born_ || object.destroyPending_) return;
    const bool active = object.activeInHierarchy();
    // Index loops: a hook may add components or children.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->destroyed_) continue;
        if (active && !c->awoken_) {
            // Set before the call, so a nested RefreshActive triggered from inside Awake does not
            // run it twice.
            c->awoken_ = true;
            c->Awake();
            if (c->destroyed_ || object.destroyPending_) continue;
        }
        // enabled_ is read after Awake, so a change made there counts. A disabled component on an
        // active object therefore gets Awake but no OnEnable.
        const bool want = active && c->enabled_ && c->awoken_;
        if (want && !c->onEnabled_) {
            c->onEnabled_ = true;
            if (!c->started_) pendingStart_.push_back(c);  // starts at the next frame's turn
            TrackFrameWork(*c);
            c->OnEnable();
        } else if (!want && c->onEnabled_) {
            c->onEnabled_ = false;
            c->OnDisable();
        }
        // Only an inactive object stops routines; disabling a component alone leaves its routines
        // running.
        if (!active) scheduler_.StopOwnerRoutines(c);
    }
    // Walks a copy, because hooks further down may add, move or detach children.
    const std::vector<Transform*> children = object.transform_.children_;
    for (Transform* child : children) RefreshActive(child->gameObject());
}

GameObject& Scene::Instantiate(const ObjectTemplate& tmpl, const Vec3& position,
                               const Quat& rotation, Transform* parent) {
    GameObject& o = tmpl.Build(*this, parent);
    // Placed before Awaken, so Awake already sees the final position and rotation.
    o.transform_.SetPosition(position);
    o.transform_.SetRotation(rotation);
    Awaken(o);
    return o;
}

// Works in passes: copy the tree, fill in the fields, register the components, then place and wake
// the root. No hook of the copy runs before its fields are set.
GameObject& Scene::Instantiate(GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    std::unordered_map<GameObject*, GameObject*> objMap;
    std::unordered_map<Component*, Component*> compMap;
    std::vector<std::pair<Component*, Component*>> pairs;
    // Mirror the hierarchy first so references inside it can be pointed at the copy.
    std::function<GameObject&(GameObject&, Transform*)> copy = [&](GameObject& src,
                                                                   Transform* p) -> GameObject& {
        GameObject& dst = CreateObject(src.name, p);
        dst.tag = src.tag;
        dst.layer = src.layer;
        dst.isStatic = src.isStatic;
        dst.activeSelf_ = src.activeSelf_;
        // The local pose keeps the children arranged as in the original. For the root, position
        // and rotation are replaced further down, but the copied scale stays.
        dst.transform_.SetLocalPosition(src.transform_.localPosition());
        dst.transform_.SetLocalRotation(src.transform_.localRotation());
        dst.transform_.SetLocalScale(src.transform_.localScale());
        objMap[&src] = &dst;
        for (const auto& c : src.components_) {
            // A component whose type has no create function gets no counterpart, so references to
            // it keep pointing at the original.
            if (c->destroyed_ || !c->Type().create) continue;
            std::unique_ptr<Component> made = c->Type().create();
            made->enabled_ = c->enabled_;
            // Attached by hand rather than through OnComponentAttached; registration with the
            // scene waits until the fields are filled in.
            made->owner_ = &dst;
            Component* raw = made.get();
            dst.components_.push_back(std::move(made));
            compMap[c.get()] = raw;
            pairs.emplace_back(c.get(), raw);
        }
        for (Transform* child : src.transform_.children_)
            copy(child->gameObject(), &dst.transform_);
        return dst;
    };
    GameObject& root = copy(original, parent);
    // Swaps references to copied objects and components for their copies and leaves other values
    // alone. A list holding a child of the original and an outside object becomes the child's copy
    // and the same outside object; nested lists are handled by recursion.
    std::function<Value(const Value&)> remap = [&](const Value& v) -> Value {
        if (auto* o = v.Get<GameObject*>()) {
            auto it = objMap.find(*o);
            return it == objMap.end() ? v : Value(it->second);
        }
        if (auto* c = v.Get<Component*>()) {
            auto it = compMap.find(*c);
            return it == compMap.end() ? v : Value(it->second);
        }
        if (auto* l = v.Get<ValueList>()) {
            ValueList out;
            for (const auto& x : *l) out.push_back(remap(x));
            return Value(std::move(out));
        }
        return v;
    };
    // Needs the complete maps, since a field may refer to an object that was copied later than its
    // own component.
    for (auto [src, dst] : pairs) {
        for (const FieldInfo& f : src->Type().fields) {
            if (f.readOnly || !f.set) continue;
            f.set(*dst, remap(f.get(*src)));
        }
    }
    ++componentsVersion_;
    for (auto [src, dst] : pairs) {
        AddComponentToScene(*dst);
        pendingStart_.push_back(dst);
    }
    root.transform_.SetPosition(position);
    root.transform_.SetRotation(rotation);
    Awaken(root);
    return root;
}

void Scene::Destroy(GameObject& object, float delay) {
    if (object.destroyPending_) return;
    if (delay > 0.0f) {
        // Keeps the id, not the pointer: the object may be freed before the delay ends, and
        // FindById then gives null.
        const std::uint64_t id = object.id();
        scheduler_.Delay(nullptr, delay, [this, id] {
            if (GameObject* o = FindById(id)) Destroy(*o);
        });
        return;
    }
    // An object can be queued twice in a frame, because destroyPending_ is set only in DestroyNow,
    // which returns at once the second time.
    destroyQueue_.push_back(&object);
}

// Queueing the roots is enough, as DestroyNow takes their children along. The queue is worked off
// here instead of at the end of a frame.
void Scene::DestroyAll() {
    for (GameObject* root : Roots()) Destroy(*root);
    ProcessDestroyQueue();
    hooks_.clear();
}

void Scene::Destroy(Component& component) {
    if (component.destroyed_) return;
    componentDestroyQueue_.push_back(&component);
}

// Runs the last hooks but frees nothing; the caller erases the flagged objects later. Children go
// before the object's own components, so a parent's OnDestroy runs after those of its children.
void Scene::DestroyNow(GameObject& object) {
    if (object.destroyPending_) return;
    // Set before any hook runs, so that lookups, RefreshActive and further Destroy calls already
    // treat the object as gone.
    object.destroyPending_ = true;
    const std::vector<Transform*> children = object.transform_.children_;
    for (Transform* child : children) DestroyNow(child->gameObject());
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        if (c->onEnabled_) {
            c->onEnabled_ = false;
            c->OnDisable();
        }
        // OnDestroy goes only to components that had Awake, so an object that was never active
        // disappears without hooks.
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
        // Cleaning up after the hooks also catches routines, tweens and claims that OnDisable or
        // OnDestroy made for this component.
        scheduler_.StopOwner(c.get());
        tweens_.KillTarget(c.get());
        ReleaseInstances(c.get());
        events_.DropOwner(c.get());
    }
    tweens_.KillTarget(&object);
    tweens_.KillTarget(&object.transform_);
}

// Repeats until both queues are empty, since the hooks it calls may queue more. Swapping each
// queue out first sends such requests to the next round instead of into the vector being walked.
void Scene::ProcessDestroyQueue() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        // The objects that lose a component but stay; those that go take theirs with them.
        std::vector<GameObject*> owners;
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            owners.push_back(c->owner_);
            if (c->onEnabled_) {
                c->onEnabled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            scheduler_.StopOwner(c);
            tweens_.KillTarget(c);
            ReleaseInstances(c);
            events_.DropOwner(c);
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);
        for (GameObject* o : objs) DestroyNow(*o);
        // Only the queued objects need unhooking from a parent; their descendants go with them.
        // This happens before anything in the batch is freed, so a parent that is also in the
        // batch can still be reached.
        for (GameObject* o : objs) {
            if (o->transform_.parent_) std::erase(o->transform_.parent_->children_, &o->transform_);
            o->transform_.DropParentLink();
        }
        // Free the dead components and objects.
        PruneFrameLists();
        // The raw pointers have to go before the owning ones, because these tests read destroyed_
        // through them. Entries that recorded no find stay, as the version number decides whether
        // they still hold.
        std::erase_if(firstOfKind_, [](const auto& kv) {
            return kv.second.found && kv.second.found->destroyed_;
        });
        std::erase_if(components_, [](Component* c) { return c->destroyed_; });
        ++componentsVersion_;
        std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
        for (GameObject* o : owners) {
            // An object that is going itself is freed whole below, components included.
            if (o->destroyPending_) continue;
            std::erase_if(o->components_,
                          [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
        }
        // With only components removed there is no object to free, so the scan of objects_ is
        // skipped.
        if (objs.empty()) continue;
        std::erase_if(objects_, [this](const std::unique_ptr<GameObject>& o) {
            if (!o->destroyPending_) return false;
            byId_.erase(o->id());
            return true;
        });
    }
}

// Clearing the in-list flag along with the entry lets TrackFrameWork add the component again when
// it is next enabled.
void Scene::PruneFrameLists() {
    updates_.Prune([](Component* c) {
        if (FrameWorkDue(*c, c->hasUpdate_)) return false;
        c->inUpdateList_ = false;
        return true;
    });
    lateUpdates_.Prune([](Component* c) {
        if (FrameWorkDue(*c, c->hasLateUpdate_)) return false;
        c->inLateList_ = false;
        return true;
    });
}

void Scene::RunStarts() {
    // Starts may create components that start on the following frame.
    std::vector<Component*> pending;
    pending.swap(pendingStart_);
    for (Component* c : pending) {
        // The started_ test gives one Start to a component that was queued more than once.
        if (c->destroyed_ || c->started_) continue;
        // Not awake, active and enabled: it comes back to this list when it is.
        if (!c->onEnabled_) continue;
        // Must come before TrackFrameWork, which adds nothing that has not started. As the Update
        // walk follows in the same frame, Start and the first Update fall in one frame.
        c->started_ = true;
        TrackFrameWork(*c);
        c->Start();
    }
}

void Scene::Frame() {
    inFrame_ = true;
    auto runHooks = [this](FramePhase phase) {
        for (std::size_t i = 0; i < hooks_.size(); ++i) {
            if (hooks_[i].phase == phase) {
                // Calls a copy, since the hook may add or remove hooks and so move or destroy the
                // stored function while it runs.
                auto fn = hooks_[i].fn;
                fn();
            }
        }
    };
    runHooks(FramePhase::Input);
    RunStarts();
    // Components that join during the walks wait for the next frame.
    const std::uint64_t joined = nextComponentOrder_;
    updates_.Run(joined, [](Component* c) {
        // Checked again because a component disabled earlier in the frame stays listed until the
        // prune. destroyed_ needs no test here, as the destroy pass clears onEnabled_ first.
        if (c->hasUpdate_ && c->started_ && c->onEnabled_) c->Update();
    });
    // A delayed Destroy that comes due here still takes effect in this frame, since the destroy
    // pass comes last.
    scheduler_.Tick();
    tweens_.Update(clock().deltaTime(), clock().unscaledDeltaTime());
    runHooks(FramePhase::Navigation);
    runHooks(FramePhase::Triggers);
    const std::uint64_t lateJoined = nextComponentOrder_;
    lateUpdates_.Run(lateJoined, [](Component* c) {
        if (c->hasLateUpdate_ && c->started_ && c->onEnabled_) c->LateUpdate();
    });
    ProcessDestroyQueue();
    // Needed even after the destroy pass, which prunes only when something was queued; this call
    // removes components that were merely disabled.
    PruneFrameLists();
    inFrame_ = false;
}

std::size_t Scene::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    // Ids start at 1 and are not reused, so removing a hook twice does no harm.
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void Scene::RemovePhaseHook(std::size_t id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

GameObject* Scene::FindById(std::uint64_t id) const {
    auto it = byId_.find(id);
    // An object being destroyed is still in byId_ until it is freed, so it is hidden here.
    return it == byId_.end() || it->second->destroyPending_ ? nullptr : it->second;
}

std::vector<GameObject*> Scene::FindAllNamed(std::string_view objectName) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (!o->destroyPending_ && o->name == objectName) out.push_back(o.get());
    }
    return out;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (!o->destroyPending_ && !o->transform_.parent_) out.push_back(o.get());
    }
    return out;
}

// Narrows a set of candidates name by name, and only the final count matters. With two objects A
// of which one has a child B, "A/B" is unique; if both have one, it is ambiguous. On success
// *error is left untouched.
GameObject* Scene::Find(std::string_view path, std::string* error) const {
    auto fail = [&](std::string why) -> GameObject* {
        if (error) *error = std::move(why);
        return nullptr;
    };
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        // Empty names are kept: "/A" splits into an empty name and "A", and an empty path gives
        // one empty name.
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // The first name may be any object; each further name is a child of the one before.
    std::vector<GameObject*> candidates = FindAllNamed(parts[0]);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::vector<GameObject*> next;
        for (GameObject* c : candidates) {
            for (Transform* child : c->transform_.children_) {
                if (child->gameObject().name == parts[i] && !child->gameObject().destroyPending_) {
                    next.push_back(&child->gameObject());
                }
            }
        }
        candidates = std::move(next);
    }
    if (candidates.empty()) return fail("no object named \"" + std::string(path) + "\"");
    if (candidates.size() > 1) {
        return fail("\"" + std::string(path) +
                    "\" is ambiguous: " + std::to_string(candidates.size()) +
                    " objects match (e.g. " + candidates[0]->Path() + " and " +
                    candidates[1]->Path() + "); give a longer path");
    }
    return candidates[0];
}

namespace {

// Most tags are "Untagged", as long as "Customer": the first letter turns nearly every object
// away before the string compare. Searches test the tag first, which shares a cache line with
// the name, so most objects cost one line.
bool TagIs(const GameObject& o, std::string_view t) {
    const std::string& tag = o.tag;
    // The sizes are equal at this point, so an empty t means an empty tag too, and the test for it
    // avoids reading t[0] where there is no character.
    return tag.size() == t.size() && (t.empty() || tag[0] == t[0]) && tag == t;
}

}  // namespace

// Where several objects match, the one created first wins, because objects_ keeps creation order.
GameObject* Scene::FindWithTag(std::string_view t) const {
    for (const auto& o : objects_) {
        if (TagIs(*o, t) && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view t) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (TagIs(*o, t) && !o->destroyPending_ && o->activeInHierarchy()) out.push_back(o.get());
    }
    return out;
}

std::vector<Component*> Scene::FindComponentsOfKind(const TypeInfo& type,
                                                    bool includeInactive) const {
    std::vector<Component*> out;
    for (Component* c : components_) {
        if (c->destroyed_ || (!includeInactive && !c->gameObject().activeInHierarchy())) continue;
        // A type without an isInstance test matches nothing, so the result is empty.
        if (type.isInstance && type.isInstance(*c)) out.push_back(c);
    }
    return out;
}

Component* Scene::FindFirstComponentOfKind(const TypeInfo& type) const {
    // Components are only ever added at the end, so a first one found stays the first while it
    // lives (the destroy pass forgets it before it is freed); none found holds only while
    // nothing was added.
    auto it = firstOfKind_.find(&type);
    if (it != firstOfKind_.end()) {
        const KindLookup& k = it->second;
        // A find made at version 5 still holds at version 9 while that component lives, but a miss
        // at version 5 is searched again at version 6. A find that is flagged destroyed but not
        // yet freed fails too, and the scan moves on to the next living one.
        if (k.found ? !k.found->destroyed_ : k.version == componentsVersion_) return k.found;
    }
    Component* found = nullptr;
    for (Component* c : components_) {
        if (!c->destroyed_ && type.isInstance && type.isInstance(*c)) {
            found = c;
            break;
        }
    }
    // Misses are stored as well, so asking repeatedly for an absent kind costs one scan per
    // version.
    firstOfKind_[&type] = KindLookup{componentsVersion_, found};
    return found;
}

}  // namespace vk
