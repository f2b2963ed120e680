#include "core/bank_drawer.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/score_manager.h"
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
    auto notWatched = [this] { Show(VideoNotAvailible, true); };
    if (!services().video) {
        log().Warning("GameManager: no video service for " + placement);
        notWatched();
        return;
    }
    services().video->WatchRewardedVideo(placement, std::move(watched), notWatched);
}

void GameManager::ShowCongratulation(const std::string& message) {
    Show(Congratulation, true);
    if (Congratulationtext) Congratulationtext->text = message;
}

void GameManager::AddToVaultAndCash(int amount) {
    // No capacity test: a vault that refuses logs it, and the cash is raised all the same.
    if (BankDrawer* vault = FindVaultDrawer(scene())) {
        vault->DrawerDeposit(amount);
    } else {
        log().Warning("GameManager: no vault counter for the reward");
    }
    if (auto* score = scene().Instance<ScoreManager>()) {
        score->AddPoints(static_cast<float>(amount));
    } else {
        log().Warning("GameManager: no currencies for the reward");
    }
}

void GameManager::SaveWatchCount(const char* key, int value, Text* shown) {
    if (shown) shown->text = std::to_string(value);
    if (!services().store) return;
    services().store->StoreInt(key, value);
    services().store->Flush();
}

void GameManager::GetCoins() {
    Watch("2000Cash_Reward", [this] {
        AddToVaultAndCash(2000);
        ShowCongratulation("Congratulations!!! 2000 Cash Added In Bank Vault");
        Show(shop, false);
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
        Show(shop, false);
        Show(NotEnogh_Diamonds, false);
    });
}

void GameManager::GetCoins2000_2Diamond() {
    Watch("2000CashDiamond_Reward", [this] {
        const bool pays = WatchCount1500_ + 1 >= kPaidEvery;
        ++WatchCount1500_;
        if (pays) {
            AddToVaultAndCash(2000);
            if (auto* score = scene().Instance<ScoreManager>()) score->AddDiamonds(2);
            Show(shop, false);
            ShowCongratulation("Congratulations!!! 2000 Cash And 2 Diamond Added");
            WatchCount1500_ = 0;
        }
        SaveWatchCount("WatchCount1500", WatchCount1500_, text1500);
    });
}

void GameManager::GetCoins2500() {
    Watch("2500Cash_Reward", [this] {
        const bool pays = WatchCount2500_ + 1 >= kPaidEvery;
        ++WatchCount2500_;
        if (pays) {
            ShowCongratulation("Congratulations!!!\nYou have been Awarded 2500 Coins");
            // The cash alone: this reward never goes through the vault.
            if (auto* score = scene().Instance<ScoreManager>()) score->AddPoints(2500.0f);
            WatchCount2500_ = 0;
        }
        SaveWatchCount("WatchCount2500", WatchCount2500_, text2500);
    });
}

}  // namespace vk
