#include "core/game_manager_parts.h"

#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "platform/core/kind_lookup.h"
#include "core/score_manager.h"
#include "platform/core/scene.h"

namespace vk {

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

Counter* VaultCounter(Scene& scene) {
    if (auto* racks = scene.Instance<RackManager>(); racks && racks->Vault) return racks->Vault;
    if (auto* score = scene.Instance<ScoreManager>()) return score->VaultCounter();
    return nullptr;
}

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace vk
