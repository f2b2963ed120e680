#include "core/game_manager_parts.h"

#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "platform/core/kind_lookup.h"
#include "core/score_manager.h"
#include "platform/core/scene.h"

namespace vk {

Counter* VaultCounter(Scene& scene) {
    if (auto* racks = scene.Instance<RackManager>(); racks && racks->Vault) return racks->Vault;
    if (auto* score = scene.Instance<ScoreManager>()) return score->VaultCounter();
    return nullptr;
}

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace vk
