// Objects that outlive their scene: marking, and the unloading that spares them.
#include <unordered_set>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"

namespace vk {

namespace {

GameObject& RootOf(GameObject& object) {
    Transform* t = &object.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject();
}

bool IsReference(FieldKind k) {
    return k == FieldKind::Object || k == FieldKind::Component;
}

}  // namespace

void Scene::DontDestroyOnLoad(GameObject& object) {
    // The flag goes on the root, so marking any object keeps its whole tree: marking a grandchild
    // also spares its parent and its siblings.
    RootOf(object).keptAcrossScenes_ = true;
}

bool Scene::HasKeptObjects() const {
    for (const auto& o : objects_) {
        // Only a root's own flag counts. A marked object that was later given a parent is judged
        // by its new root instead.
        if (!o->destroyPending_ && !o->transform_.parent_ && o->keptAcrossScenes_) return true;
    }
    return false;
}

void Scene::ReleaseInstances(Component* c) {
    instances_.Release(c);
    if (services_.keptInstances) services_.keptInstances->Release(c);
}

void Scene::DestroyAllButKept() {
    // What goes, while every pointer into it is still good to compare and follow.
    std::unordered_set<const GameObject*> doomed;
    std::vector<GameObject*> doomedRoots;
    std::vector<Component*> kept;
    for (const auto& o : objects_) {
        if (o->destroyPending_) continue;
        // Every object is judged by its root's flag, so a tree is kept or doomed as a whole and
        // never split.
        if (RootOf(*o).keptAcrossScenes_) {
            for (const auto& c : o->components_)
                if (!c->destroyed_) kept.push_back(c.get());
        } else {
            doomed.insert(o.get());
            if (!o->transform_.parent_) doomedRoots.push_back(o.get());
        }
    }
    // A null pointer, or a value of another type, never counts as pointing into the doomed set.
    auto points_into_doomed = [&](const Value& v) {
        if (auto* o = v.Get<GameObject*>()) return *o && doomed.count(*o) != 0;
        if (auto* c = v.Get<Component*>()) return *c && doomed.count(&(*c)->gameObject()) != 0;
        return false;
    };
    for (Component* c : kept) {
        for (const FieldInfo& f : c->Type().fields) {
            // A field must be both readable and writable, since clearing a reference reads it
            // first and then writes it back.
            if (f.readOnly || !f.get || !f.set) continue;
            if (IsReference(f.type.kind)) {
                if (points_into_doomed(f.get(*c))) f.set(*c, Value());
            } else if (f.type.kind == FieldKind::List && IsReference(f.type.element)) {
                const Value list = f.get(*c);
                const ValueList* items = list.Get<ValueList>();
                if (!items) continue;
                ValueList left;
                for (const Value& item : *items)
                    if (!points_into_doomed(item)) left.push_back(item);
                // The list is written back only if something was dropped: three items with one
                // doomed become two, while an untouched list never reaches the setter.
                if (left.size() != items->size()) f.set(*c, Value(std::move(left)));
            }
        }
    }
    // Destruction comes after the clearing, because points_into_doomed follows a component to its
    // object, which must still exist then.
    for (GameObject* root : doomedRoots) Destroy(*root);
    ProcessDestroyQueue();
}

}  // namespace vk
