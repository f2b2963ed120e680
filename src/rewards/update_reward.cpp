/*
 * Pays a one-time diamond gift on start and records it in the save store, so later starts pay
 * nothing; the welcome text is set separately by OnGameUpdated.
 */
#include "rewards/update_reward.h"

#include <algorithm>

#include "core/level_bar_handling.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

constexpr const char* kGivenKey = "UpdateReward";
constexpr int kDiamondsPerLevel = 2;

}  // namespace

void UpdateReward::Start() {
    SaveStore* store = services().store;
    // Without a store the gift could not be recorded, so none is paid.
    if (!store || store->LoadInt(kGivenKey, 0) != 0) return;
    // The saved level: the level bar may not have read it yet when this starts.
    int level = LoadSavedInt(*this, "CurrentLevel", 1);
    if (const auto* bar = scene().Instance<LevelBarHandling>()) {
        // A saved level counts up to one past the last: with a last level of 10, a saved 14
        // becomes 11 and pays 22 diamonds. Without a level bar it counts as saved.
        level = std::min(level, bar->LastLevel() + 1);
    }
    if (auto* score = scene().Instance<ScoreManager>())
        score->AddDiamonds(kDiamondsPerLevel * level);
    log().Info("Game updated.");
    store->StoreInt(kGivenKey, 1);
    store->Flush();
}

void UpdateReward::OnGameUpdated(const std::string& version) {
    if (Detail) Detail->text = "Welcome to version " + version + "! Here's what's new...";
}

void UpdateReward::Reflect(TypeBuilder<UpdateReward>& t) {
    t.field("Popup", &UpdateReward::Popup)
        .field("Detail", &UpdateReward::Detail)
        .op("OnGameUpdated", &UpdateReward::OnGameUpdated);
}

}  // namespace vk
