/*
 * Finds the desks registry and the vault drawer for core code, which then needs to know only the
 * interfaces.
 */
#include "core/bank_drawer.h"

#include <typeinfo>

#include "core/score_manager.h"
#include "platform/core/scene.h"

namespace vk {

BankDesks* FindBankDesks(Scene& scene) {
    Component* c = scene.instances().Find(TypeSlot<BankDesks>(), typeid(BankDesks));
    // Component and BankDesks are unrelated types, so only a dynamic_cast can cross between them.
    // An empty slot gives nullptr.
    return dynamic_cast<BankDesks*>(c);
}

BankDrawer* FindVaultDrawer(Scene& scene) {
    if (BankDesks* desks = FindBankDesks(scene)) {
        if (BankDrawer* vault = desks->VaultDrawer()) return vault;
    }
    if (auto* score = scene.Instance<ScoreManager>()) return score->VaultDrawer();
    return nullptr;
}

}  // namespace vk
