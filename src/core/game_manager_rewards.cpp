/*
 * Pays the shop's rewards for watched videos. Each reward method gives Watch a placement and a
 * callback, and Watch passes them to WatchForReward, so the payment sits in the callback and not
 * in the button press. Two rewards pay for each watched video; the other two keep a count, pay on
 * the third and start again from zero.
 */
#include "core/bank_drawer.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "core/video_reward.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"
#include "platform/video/watch_video.h"

namespace vk {

namespace {

// The two counted rewards pay on every third watched video.
constexpr int kPaidEvery = 3;

}  // namespace

void GameManager::Watch(const std::string& placement, std::function<void()> watched) {
    ClickSound();
    // One handler serves both cases: it is called directly when there is no video service, and
    // handed to WatchForReward otherwise.
    auto notWatched = [this] { Show(panels.VideoNotAvailible, true); };
    if (!services().video) {
        log().Warning("GameManager: no video service for " + placement);
        notWatched();
        return;
    }
    WatchForReward(scene(), *services().video, placement, std::move(watched), notWatched);
}

void GameManager::ShowCongratulation(const std::string& message) {
    Show(panels.Congratulation, true);
    if (panels.Congratulationtext) panels.Congratulationtext->text = message;
}

// Both totals get the full amount: 2000 raises the vault by 2000 and the cash by 2000. If one of
// them is missing, the other is still paid.
void GameManager::AddToVaultAndCash(int amount) {
    // No capacity test: a vault that refuses logs it, and the cash is raised all the same.
    if (BankDrawer* vault = FindVaultDrawer(scene())) {
        vault->DrawerDepositFor(amount, MoneyReason::Reward);
    } else {
        log().Warning("GameManager: no vault counter for the reward");
    }
    if (auto* score = scene().Instance<ScoreManager>()) {
        score->AddPointsFor(static_cast<float>(amount), MoneyReason::Reward);
    } else {
        log().Warning("GameManager: no currencies for the reward");
    }
}

void GameManager::SaveWatchCount(const char* key, int value, Text* shown) {
    // The label follows the count even when there is no store to save it in.
    if (shown) shown->text = std::to_string(value);
    if (!services().store) return;
    services().store->StoreInt(key, value);
    // Flushed at once, so that videos already counted toward a reward are not lost if the game
    // closes.
    services().store->Flush();
}

void GameManager::GetCoins() {
    Watch("2000Cash_Reward", [this] {
        AddToVaultAndCash(2000);
        ShowCongratulation("Congratulations!!! 2000 Cash Added In Bank Vault");
        Show(panels.shop, false);
    });
}

void GameManager::GetDiamond() {
    Watch("Diamond_Reward", [this] {
        if (auto* score = scene().Instance<ScoreManager>()) {
            score->AddDiamonds(1);
        } else {
            log().Warning("GameManager: no currencies for the reward");
        }
        ShowCongratulation("Congratulations!!! 1 Diamond Added");
        Show(panels.shop, false);
        Show(panels.NotEnogh_Diamonds, false);
    });
}

void GameManager::GetCoins2000_2Diamond() {
    Watch("2000CashDiamond_Reward", [this] {
        // Worked out before the count changes, with 1 added for the video just watched: counts 0
        // and 1 do not pay, while 2 gives 3 and pays.
        const bool pays = WatchCount1500_ + 1 >= kPaidEvery;
        WatchCount1500_ = GrowCounter(scene(), WatchCount1500_, 1, "WatchCount1500");
        if (pays) {
            AddToVaultAndCash(2000);
            if (auto* score = scene().Instance<ScoreManager>()) score->AddDiamonds(2);
            Show(panels.shop, false);
            ShowCongratulation("Congratulations!!! 2000 Cash And 2 Diamond Added");
            WatchCount1500_ = 0;
        }
        // Comes after the reset, so a paying video shows and stores 0 rather than 3.
        SaveWatchCount("WatchCount1500", WatchCount1500_, panels.text1500);
    });
}

void GameManager::GetCoins2500() {
    Watch("2500Cash_Reward", [this] {
        const bool pays = WatchCount2500_ + 1 >= kPaidEvery;
        WatchCount2500_ = GrowCounter(scene(), WatchCount2500_, 1, "WatchCount2500");
        if (pays) {
            ShowCongratulation("Congratulations!!!\nYou have been Awarded 2500 Coins");
            // The cash alone: this reward never goes through the vault.
            if (auto* score = scene().Instance<ScoreManager>()) score->AddPoints(2500.0f);
            // Without this reset the count would stay at the limit and each further video would
            // pay.
            WatchCount2500_ = 0;
        }
        SaveWatchCount("WatchCount2500", WatchCount2500_, panels.text2500);
    });
}

}  // namespace vk
