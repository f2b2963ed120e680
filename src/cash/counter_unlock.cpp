/*
 * Opens locked counters and raises their money limit, in return for payment or a watched video.
 * The three ways to unlock differ in price and in the onboarding they set off, and share
 * CommonUnlock for the saved state, the visuals and the rack. The two ways to raise are gated by
 * LimitAtMaximum and share RaiseLimit, which changes and saves the limit and puts up the next
 * price. A raise goes to the bought limit, held in CurruntLimit while an unlimited deposit runs
 * and in MoneyLimit otherwise.
 */
#include <cstdint>
#include <string>

#include "cash/cash_links.h"
#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "cash/rack_manager.h"
#include "core/bank_info.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "core/store_purchase.h"
#include "core/task_arrows.h"
#include "platform/core/first_part.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vk {

using namespace cash;

namespace {

constexpr int kDiamondUnlockPrice = 3;
constexpr int kFirstLimitPrice = 2000;
constexpr int kLimitPriceStep = 1000;
constexpr int kWithdrawUnlockStep = 10;

void SetUsable(Button* button, bool usable) {
    if (button) button->interactable = usable;
}

}  // namespace

// ---- Unlocking ------------------------------------------------------------------------------

void Counter::UnlockCounter() {
    // An open counter must not be paid for again.
    if (!Islocked()) return;
    auto* score = scene().Instance<ScoreManager>();
    if (!score || score->TotalCoins < static_cast<float>(CounterPrize)) return;
    score->Subpoint(CounterPrize);
    CommonUnlock();
    if (auto* bank = scene().Instance<BankInfo>()) bank->AddUsedcash(CounterPrize);
    CallPart(scene(), "ShowroomManager", "StartOnBoarding");
}

void Counter::OnDiamonds_UnlockCounter() {
    // Tested before paying: diamonds spent on a desk that is already open would be lost.
    if (!Islocked()) return;
    auto* score = scene().Instance<ScoreManager>();
    // Test and payment are one call, so a false result leaves the counter locked and swaps the
    // unlock popup for the one about missing diamonds. A missing ScoreManager ends the same way.
    if (!score || !score->SpendDiamonds(kDiamondUnlockPrice)) {
        SetShown(CounterUnlockPopup, false);
        SetShown(NotEnoughDimaondsPopup, true);
        return;
    }
    CommonUnlock();
    if (FindPart(scene(), "StockOnBoarding")) {
        const Value task = ReadPart(scene(), "StockOnBoarding", "CurruntTask_Number");
        // Get gives null when the value is not an int, so the task moves on only if a number was
        // read and it is 0.
        if (const int* n = task.Get<int>(); n && *n == 0) {
            CallPart(scene(), "StockOnBoarding", "UpdateTask");
        }
    }
}

void Counter::WatchVideo_UnlockCounter() {
    Watch(
        "UnlockCounter_Reward",
        [this] {
            // The counter may have been opened another way before the reward arrives; unlocking
            // twice would repeat the effects on the rack and the onboarding call.
            if (!Islocked()) return;
            CommonUnlock();
            CallPart(scene(), "ShowroomManager", "StartOnBoarding");
        },
        [this] {
            ShowVideoNotAvailable();
            SetShown(CounterUnlockPopup, false);
        });
}

void Counter::CommonUnlock() {
    if (SaveStore* store = services().store) {
        // The saved value is the reverse of the flag: 1 stands for open, while locked becomes
        // false.
        store->StoreInt(LockKey, 1);
        store->Flush();
    }
    // Cleared before the canvas update, so the display is refreshed with the counter already open.
    locked = false;
    Displaycanvasupdate();
    SetShown(CounterUnlockPopup, false);
    Withdraw_onboarding();
    SetShown(DisablePCArrow, false);
    if (auto* rack = scene().Instance<RackManager>()) {
        rack->SpeedUpCustomer();
        rack->SpeedUpCustomer1x();
    }
}

void Counter::Withdraw_onboarding() {
    auto* tracker = scene().Instance<storePurchase>();
    if (!tracker || tracker->OnBoardingNumber != kWithdrawUnlockStep) return;
    if (auto* gm = scene().Instance<GameManager>()) {
        gm->SetTask("Pick 6 Bundles From Vault");
        // Shows the vault item that RefillOnboarding hides again when a video refill completes the
        // next step.
        if (!gm->VaultThings.empty()) SetShown(gm->VaultThings[0], true);
        GameManager::SetIndicator(gm->WithdrawDesk, false);
    }
    ShowTaskArrow(scene(), &TaskArrows::WithdrawPc_Arrow, false);
    if (tracker->VaultDoor1) scene().events().Publish(CameraTurnWanted{tracker->VaultDoor1});
    if (auto* holder = FirstPart<PlayerObjectHolderManager>(scene()))
        holder->AddcashToWithDraw = true;
    // Comes last and moves the number off 10, so unlocking another counter does not replay this
    // step.
    tracker->NextOnboarding();
}

// ---- Raising the limit ----------------------------------------------------------------------

void Counter::Show_limitIncrease_when_hired() {
    SetShown(LimitIncreasePopup, true);
    LimitPrice = GetCurruntLimitPrice();
    if (LimitPrice_Text) LimitPrice_Text->text = std::to_string(LimitPrice) + "$";
    if (Limitpopuptext) Limitpopuptext->text = "Currunt Cash limit " + std::to_string(OwnLimit());
    if (b_Increase_Cash_limit) {
        // LimitAtMaximum or a failed payment may have switched the button off the last time, so
        // each opening enables it again.
        b_Increase_Cash_limit->interactable = true;
        // Replaced, not added: otherwise opening the popup twice would make one press raise the
        // limit twice.
        b_Increase_Cash_limit->onClick.ReplaceListeners([this] { IncreaseLimit(); });
    }
    if (Increase_WatchVideo) {
        Increase_WatchVideo->interactable = true;
        Increase_WatchVideo->onClick.ReplaceListeners([this] { IncreaseLimit_WatchVideo(); });
    }
    limitbarprogress();
}

// Besides answering, this writes the popup text and disables both buttons when no raise is left. A
// raise may land exactly on the maximum: with a maximum of 10000 and raises of 2000, a limit of
// 8000 can still grow, but 9000 cannot, although 1000 remains.
bool Counter::LimitAtMaximum() {
    if (static_cast<std::int64_t>(OwnLimit()) + Increase_Value <= MaxMoneyLimit) return false;
    if (Limitpopuptext) {
        Limitpopuptext->text = "The counter limit is at its maximum and cannot be increased.";
    }
    SetUsable(b_Increase_Cash_limit, false);
    SetUsable(Increase_WatchVideo, false);
    return true;
}

void Counter::IncreaseLimit() {
    if (LimitAtMaximum()) return;
    // The price is read again here: a raise pressed without the popup, or after a video raise,
    // must not go through at a stale (or the unset 0) price.
    LimitPrice = GetCurruntLimitPrice();
    auto* score = scene().Instance<ScoreManager>();
    if (!score || score->TotalCoins < static_cast<float>(LimitPrice)) {
        if (Limitpopuptext) Limitpopuptext->text = "No Cash In Vault";
        // Only the cash button goes off; the video stays open to a player without enough coins.
        SetUsable(b_Increase_Cash_limit, false);
        return;
    }
    // Copied so that the bank books exactly the sum taken, whatever RaiseLimit does to the price.
    const int paid = LimitPrice;
    score->Subpoint(paid);
    RaiseLimit();
    if (auto* bank = scene().Instance<BankInfo>()) bank->AddUsedcash(paid);
}

void Counter::IncreaseLimit_WatchVideo() {
    if (LimitAtMaximum()) return;
    Watch(
        "IncreaseCashLimit_Reward",
        [this] {
            // Tested again at the reward: a cash raise from 8000 to 10000 made meanwhile would
            // otherwise be followed by one to 12000, past a maximum of 10000.
            if (!LimitAtMaximum()) RaiseLimit();
        },
        [this] {
            ShowVideoNotAvailable();
            SetShown(LimitIncreasePopup, false);
        });
}

// Does not check the maximum itself, so callers must ask LimitAtMaximum first. A raise by video
// puts up the next price just as a paid one does.
void Counter::RaiseLimit() {
    if (TimeStart) {
        // The lent unlimited limit stays until its timer ends; the bought one grows.
        CurruntLimit += Increase_Value;
    } else {
        MoneyLimit += Increase_Value;
    }
    // Saving has to come before loading, which would otherwise bring back the limit from before
    // the raise.
    SaveLimit();
    LoadLimit();
    RefreshDisplays();
    SetShown(LimitIncreasePopup, false);
    IncreasetCurruntLimitPrice();
    ShowNotice("Limit Increased", 2.0f);
}

// With nothing saved, or no store at all, the price is 2000.
int Counter::GetCurruntLimitPrice() const {
    const SaveStore* store = services().store;
    return store ? LoadSavedInt(*this, LimirPriceKey, kFirstLimitPrice, saved::kMoney)
                 : kFirstLimitPrice;
}

void Counter::IncreasetCurruntLimitPrice() {
    SaveStore* store = services().store;
    if (!store) return;
    // Successive raises cost 2000, 3000, 4000 and so on. The saturating add stops at the int
    // maximum, where a wrap would give a negative price.
    store->StoreInt(LimirPriceKey, SaturatingAdd(GetCurruntLimitPrice(), kLimitPriceStep));
    store->Flush();
}

void Counter::limitbarprogress() {
    // Guards the divisions below.
    if (MaxMoneyLimit <= 0) return;
    const float max = static_cast<float>(MaxMoneyLimit);
    if (C_Limit_bar) C_Limit_bar->SetFillAmount(static_cast<float>(OwnLimit()) / max);
    if (N_Limit_bar) {
        // The second bar shows where the next raise would lead: with a limit of 6000, raises of
        // 2000 and a maximum of 10000, the bars stand at 0.6 and 0.8.
        const auto next = static_cast<std::int64_t>(OwnLimit()) + Increase_Value;
        N_Limit_bar->SetFillAmount(static_cast<float>(next) / max);
    }
}

}  // namespace vk
