#include "customers/interaction_parts.h"

#include <vector>

#include "core/optional_parts.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"

namespace vk {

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
    if (auto* i = v.Get<int>()) return *i;
    return missing;
}

GameObject* ReadPartObject(Scene& scene, std::string_view kind, std::string_view field) {
    const Value v = ReadPart(scene, kind, field);
    if (auto* o = v.Get<GameObject*>()) return *o;
    if (auto* c = v.Get<Component*>()) return *c ? &(*c)->gameObject() : nullptr;
    return nullptr;
}

void SetTag(GameObject* object, const char* tag) {
    if (object) object->tag = tag;
}

}  // namespace vk
