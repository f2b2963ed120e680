/*
 * Runs the rule sets over a scene once a frame and keeps the first break for good. Each check
 * compares the new money snapshot with the one before and explains the difference by the ledger,
 * which is then emptied for the next frame. A new or reloaded scene is only recorded, not judged.
 */
#include "sim/invariants/invariant_checker.h"

#include <cstdio>

#include "core/money_ledger.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/engine/scene_manager.h"
#include "sim/invariants/loose_cash_rules.h"
#include "sim/invariants/money_rules.h"

namespace vk {

std::string InvariantViolation::Text() const {
    char when[96];
    std::snprintf(when, sizeof when, "invariant broken at frame %lld (%.3f game seconds): ",
                  static_cast<long long>(frame), gameTime);
    return when + what.rule + ": " + what.detail;
}

void InvariantChecker::Watch(Scene& scene) {
    scene_ = &scene;
    const SceneManager* scenes = scene.services().scenes;
    loadCount_ = scenes ? scenes->loadCount() : -1;
    // Ledger and snapshot start together, so that later moves account for exactly the later
    // changes.
    scene.System<MoneyLedger>().Clear();
    money_.Discover(scene);
    customers_.Reset();
    robberies_.Reset(scene);
    // Customers already walking are taken as they are.
    customers_.Check(scene);
}

bool InvariantChecker::Check(Scene& scene, std::int64_t frame) {
    if (violation_) return false;
    const SceneManager* scenes = scene.services().scenes;
    const int loads = scenes ? scenes->loadCount() : -1;
    // A scene without our ledger is one we have not watched yet, whatever its address.
    if (&scene != scene_ || loads != loadCount_ || !scene.FindSystem<MoneyLedger>()) {
        Watch(scene);
        return true;
    }
    // Frames that merely start a watch are not counted.
    ++framesChecked_;
    if (std::optional<RuleBreak> broken = Rules(scene)) {
        violation_ = InvariantViolation{frame, scene.clock().time(), std::move(*broken)};
        return false;
    }
    return true;
}

std::optional<RuleBreak> InvariantChecker::Rules(Scene& scene) {
    MoneyLedger& ledger = scene.System<MoneyLedger>();
    // Copied first, because Refresh updates money_ in place.
    const MoneySnapshot before = money_;
    money_.Refresh(scene);
    std::optional<RuleBreak> broken =
        CheckMoneyRules(before, money_, ledger, scene.services().store);
    if (!broken) broken = robberies_.Check(scene, money_, ledger);
    // Emptied even after a break, but only once both users of the ledger have read it.
    ledger.Clear();
    if (broken) return broken;
    if (auto loose = CheckLooseCash(scene)) return loose;
    return customers_.Check(scene);
}

}  // namespace vk
