/*
 * Looks up the scene's shared objects and the save store afresh on each call, and turns a missing
 * one into a default value, a call that does nothing or a failed result. Callers therefore need
 * few null checks of their own. New cash goes through the vault before the total, and saved counts
 * are checked for kind and sign before they are handed on.
 */
#include "staff/staff_parts.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/level_bar_handling.h"
#include "core/money_ledger.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "core/store_purchase.h"
#include "core/timer_and_health_manager.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/save_store.h"
#include "player/rpg_camera.h"

namespace vk {

namespace {

void Warn(Scene& scene, std::string text) {
    if (Log* log = scene.services().log) log->Warning(std::move(text));
}

}  // namespace

GameManager* Manager(Scene& scene) {
    return scene.Instance<GameManager>();
}

int OnboardingStep(Scene& scene) {
    const auto* tracker = scene.Instance<storePurchase>();
    return tracker ? tracker->OnBoardingNumber : 0;
}

int DayNumber(Scene& scene) {
    // The running day wins over the save, which is read only while no TimerAndHealthManager is
    // registered. With neither of them the day is 1.
    if (const auto* day = scene.Instance<TimerAndHealthManager>()) return day->dayCount;
    const SaveStore* store = scene.services().store;
    return store ? LoadSavedInt(scene, *store, "DayCount", 1) : 1;
}

bool GrantToVault(Scene& scene, int amount, const char* reason) {
    Counter* vault = VaultCounter(scene);
    auto* score = scene.Instance<ScoreManager>();
    if (!vault || !score) {
        Warn(scene, std::string(reason) + ": no vault or currencies to pay into.");
        return false;
    }
    // Lives to the end of the function, so the deposit and the rise of the cash total both fall
    // within it.
    const MoneyScope grant(scene, "Grant", vault, amount, true);
    const int before = vault->Money;
    // Whether the cash was taken is judged by the balance before and after. A deposit of 500 that
    // moves 8000 to 8500 is followed by 500 points; if the balance stays at 8000 the total is left
    // alone and the result is false.
    vault->Deposit(amount);
    // A full vault withholds the cash; the cash total only rises with what it took.
    if (vault->Money == before) return false;
    score->AddPoints(static_cast<float>(amount));
    return true;
}

void AddLevelPoints(Scene& scene, float points) {
    if (auto* bar = scene.Instance<LevelBarHandling>()) bar->AddPoints(points);
}

void TurnViewToward(Scene& scene, GameObject* target) {
    if (!target) return;
    if (auto* camera = scene.Instance<RPGCamera>()) camera->RotateToward(target);
}

void Notice(Scene& scene, const std::string& text, float seconds) {
    if (auto* gm = Manager(scene)) gm->ShowNotice(text, seconds);
}

int SavedCount(Scene& scene, const std::string& key) {
    const SaveStore* store = scene.services().store;
    if (!store || key.empty()) return 0;
    const std::optional<StoreValue> saved = store->Get(key);
    if (!saved) return 0;
    // The kind is tested before the number is loaded, so a value of another kind gets its own
    // warning.
    if (KindOf(*saved) != StoreKind::Int) {
        Warn(scene, "Saved " + key + " is not a number; read as none.");
        return 0;
    }
    // Read whole, so a count below zero is reported as such and taken as none.
    constexpr SavedIntRange kAnyInt{std::numeric_limits<std::int32_t>::min(), saved::kIntMax};
    const int value = LoadSavedInt(scene, *store, key, 0, kAnyInt);
    // A saved -3 gives a warning and 0, so callers can treat 0 as nothing saved and compare a flag
    // with 1.
    if (value < 0) {
        Warn(scene, "Saved " + key + " is " + std::to_string(value) + ", below 0; read as none.");
        return 0;
    }
    return value;
}

bool SoundEffectsOn(Scene& scene) {
    const SaveStore* store = scene.services().store;
    // The stored value is 0 for on, so a save with nothing stored yet, or no store at all, leaves
    // the sound effects on.
    return !store || store->LoadInt("SoundOnPref", 0) == 0;
}

}  // namespace vk
