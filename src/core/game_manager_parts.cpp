#include "core/game_manager_parts.h"

#include "core/optional_parts.h"
#include "core/score_manager.h"
#include "platform/core/scene.h"

namespace vk {

GameObject* PartObject(Scene& scene, std::string_view kind, std::string_view field) {
    const Value v = ReadPart(scene, kind, field);
    if (auto* o = v.Get<GameObject*>()) return *o;
    if (auto* c = v.Get<Component*>()) return *c ? &(*c)->gameObject() : nullptr;
    return nullptr;
}

bool ShowPartObject(Scene& scene, std::string_view kind, std::string_view field, bool shown) {
    GameObject* o = PartObject(scene, kind, field);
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
        if (!c->IsDestroyed() && type->isInstance(*c)) {
            c->SetEnabled(on);
            ++found;
        }
    }
    for (Transform* child : object->transform().children())
        found += SetKindEnabled(&child->gameObject(), kind, on);
    return found;
}

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace vk
