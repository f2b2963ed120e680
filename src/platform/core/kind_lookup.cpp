/*
 * Reaches components, fields and operations by name: the TypeRegistry turns a kind name into a
 * TypeInfo, which picks a component from the scene (FindPart) or from one object (PartOn), and the
 * component's own Type() then supplies the field or operation. SetKindEnabled walks an object's
 * subtree instead. A link that is not found ends in null, false, zero, an empty Value or the
 * caller's default rather than an error.
 */
#include "platform/core/kind_lookup.h"

#include <vector>

#include "platform/core/scene.h"

namespace vk {

Component* FindPart(Scene& scene, std::string_view kind) {
    const TypeInfo* type = TypeRegistry::Get().Find(kind);
    if (!type) return nullptr;
    return scene.FindFirstComponentOfKind(*type);
}

bool CallPart(Scene& scene, std::string_view kind, const std::string& operation,
              std::initializer_list<Value> args) {
    return CallOp(FindPart(scene, kind), operation, args);
}

bool CallOp(Component* c, const std::string& operation, std::initializer_list<Value> args) {
    if (!c) return false;
    const OpInfo* op = c->Type().FindOp(operation);
    if (!op || op->params.size() != args.size()) return false;
    const std::vector<Value> list(args);
    // The result is dropped; true says only that an operation with this many parameters was found
    // and invoked.
    op->invoke(*c, list);
    return true;
}

Value ReadPart(Scene& scene, std::string_view kind, std::string_view field) {
    Component* c = FindPart(scene, kind);
    if (!c) return {};
    const FieldInfo* f = c->Type().FindField(field);
    return f ? f->get(*c) : Value();
}

bool WritePart(Scene& scene, std::string_view kind, std::string_view field, const Value& value) {
    Component* c = FindPart(scene, kind);
    if (!c) return false;
    const FieldInfo* f = c->Type().FindField(field);
    // A read-only field has no setter, so it fails here before the call; a setter can also refuse
    // a value it cannot convert.
    return f && f->set && f->set(*c, value);
}

Component* PartOn(GameObject* object, std::string_view kind) {
    if (!object) return nullptr;
    const TypeInfo* type = TypeRegistry::Get().Find(kind);
    return type ? object->GetComponent(*type) : nullptr;
}

bool CallOn(GameObject* object, std::string_view kind, const std::string& operation,
            std::initializer_list<Value> args) {
    return CallOp(PartOn(object, kind), operation, args);
}

bool ReadPartBool(Scene& scene, std::string_view kind, std::string_view field, bool missing) {
    const Value v = ReadPart(scene, kind, field);
    if (auto* b = v.Get<bool>()) return *b;
    if (auto* i = v.Get<int>()) return *i != 0;
    return missing;
}

int ReadPartInt(Scene& scene, std::string_view kind, std::string_view field, int missing) {
    const Value v = ReadPart(scene, kind, field);
    // Enum fields are stored as int and so read as their number; a bool or float field gives
    // `missing`.
    if (auto* i = v.Get<int>()) return *i;
    return missing;
}

GameObject* ReadPartObject(Scene& scene, std::string_view kind, std::string_view field) {
    const Value v = ReadPart(scene, kind, field);
    if (auto* o = v.Get<GameObject*>()) return *o;
    if (auto* c = v.Get<Component*>()) return *c ? &(*c)->gameObject() : nullptr;
    return nullptr;
}

bool ShowPartObject(Scene& scene, std::string_view kind, std::string_view field, bool shown) {
    GameObject* o = ReadPartObject(scene, kind, field);
    if (!o) return false;
    o->SetActive(shown);
    return true;
}

int SetKindEnabled(GameObject* object, std::string_view kind, bool on) {
    if (!object) return 0;
    const TypeInfo* type = TypeRegistry::Get().Find(kind);
    if (!type) return 0;
    int found = 0;
    for (const auto& c : object->components()) {
        // Destroyed components are neither changed nor counted.
        if (!c->IsDestroyed() && type->isInstance(*c)) {
            c->SetEnabled(on);
            ++found;
        }
    }
    // Two matches on the object and one on a child return 3.
    for (Transform* child : object->transform().children())
        found += SetKindEnabled(&child->gameObject(), kind, on);
    return found;
}

}  // namespace vk
