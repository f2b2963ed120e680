/*
 * Compares the loose cash counters of the scene's CashGenerator with its lists and returns the
 * first mismatch. It changes nothing, and a scene without a generator passes.
 */
#include "sim/invariants/loose_cash_rules.h"

#include <string>

#include "cash/cash_generator.h"
#include "platform/core/scene.h"

namespace vk {
namespace {

std::optional<RuleBreak> Broken(const std::string& detail) {
    return RuleBreak{"cash.loose", detail};
}

}  // namespace

std::optional<RuleBreak> CheckLooseCash(Scene& scene) {
    const auto* g = scene.Instance<CashGenerator>();
    if (!g) return std::nullopt;
    const int dropped = static_cast<int>(g->droppedCash.size());
    // Each object and its position share an index, so the paired lists must have equal lengths.
    if (g->droppedPositions.size() != g->droppedCash.size() ||
        g->spawnedPositions.size() != g->spawnedCash.size()) {
        return Broken("the loose cash lists and their positions differ in length");
    }
    // Tested before the sum below, where -1 at desks and 4 in the vault would pass for 3 objects.
    if (g->droppedCashCount < 0 || g->droppedCashCountVault < 0 || g->pickedCashCount < 0) {
        return Broken("a loose cash count is below 0");
    }
    if (g->droppedCashCount + g->droppedCashCountVault != dropped) {
        return Broken(std::to_string(dropped) + " objects laid down but " +
                      std::to_string(g->droppedCashCount) + " at desks and " +
                      std::to_string(g->droppedCashCountVault) + " in the vault counted");
    }
    // At ten objects a place, four places hold up to 40.
    if (g->droppedCashCountVault >
        static_cast<int>(g->dropPositions.size()) * CashGenerator::kPerVaultPlace) {
        return Broken(std::to_string(g->droppedCashCountVault) +
                      " objects in the vault, more than its places hold");
    }
    if (g->pickedCashCount != g->HeldCount()) {
        return Broken("the hand holds " + std::to_string(g->HeldCount()) +
                      " objects but the pick count says " + std::to_string(g->pickedCashCount));
    }
    // Comes last, as the counts above need only the sizes of the lists and never touch an object.
    for (const auto* list : {&g->spawnedCash, &g->droppedCash}) {
        for (const GameObject* o : *list) {
            if (!o || o->IsDestroyed()) return Broken("a listed loose cash object is gone");
        }
    }
    return std::nullopt;
}

}  // namespace vk
