/*
 * Reaches components by their registered kind name and uses the reflection data of their type to
 * call operations and to read or write fields, so a caller needs no header of the part. Every
 * function but CallOp starts from FindPart, and CallPart leaves a missing part to CallOp's null
 * check.
 */
#include "core/optional_parts.h"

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
    // Only the number of arguments is compared, not their types.
    if (!op || op->params.size() != args.size()) return false;
    const std::vector<Value> list(args);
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
    // Also false for a field registered without a setter.
    return f && f->set && f->set(*c, value);
}

}  // namespace vk
