/*
 * Grants what a player earns at a counter by watching a video: a fixed sum of cash, a full refill,
 * or a higher deposit limit for a while. Each request hands Watch one callback that grants the
 * reward and one that reports that no video is available. The raised limit lasts over many frames:
 * the lent limit goes into MoneyLimit while CurruntLimit keeps the bought one, Update runs the
 * timer down, and EndUnlimitedDeposit swaps the bought limit back. TimeStart tells whether a limit
 * is on loan.
 */
#include <algorithm>
#include <cstdint>

#include "cash/cash_links.h"
#include "cash/countdown_text.h"
#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "cash/rack_manager.h"
#include "core/game_manager.h"
#include "core/money_move.h"
#include "core/store_purchase.h"
#include "core/task_arrows.h"
#include "platform/core/first_part.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace vk {

using namespace cash;

namespace {

constexpr int kVideoCash = 2000;
constexpr int kPickBundlesStep = 11;
constexpr int kDropOnWithdrawStep = 12;

}  // namespace

void Counter::AddCash_WatchVideo() {
    if (static_cast<std::int64_t>(OwnLimit()) + Increase_Value > MaxMoneyLimit) return;
    Watch(
        "2000Cash_Reward",
        [this] {
            // The sum goes in whole or not at all: in a drawer limited to 5000 it fits on top of
            // 3000 but not on top of 3001.
            if (static_cast<std::int64_t>(Money) + kVideoCash > MoneyLimit) return;
            MoveMoney(scene(), nullptr, this, kVideoCash, MoneyReason::Reward);
            SetShown(AddCashPopup, false);
            ShowNotice("Cash Added", 2.0f);
        },
        [this] {
            ShowVideoNotAvailable();
            SetShown(AddCashPopup, false);
        });
}

void Counter::Refill_Counter_WatchVideo() {
    Watch(
        "AutoFillCounter_Reward",
        [this] {
            // A refill never takes away money a drawer holds above its limit.
            if (Money < MoneyLimit) {
                // Moves just the gap, for example 3800 when 1200 lies in a drawer limited to 5000.
                // While an unlimited deposit runs, MoneyLimit is the lent limit and the refill
                // goes up to that.
                MoveMoney(scene(), nullptr, this, std::int64_t{MoneyLimit} - Money,
                          MoneyReason::Refill);
            }
            Save();
            RefreshDisplays();
            SetShown(AddCashPopup, false);
            if (auto* rack = scene().Instance<RackManager>(); rack && rack->b_Counter_Cash_Refill) {
                rack->b_Counter_Cash_Refill->gameObject().SetActive(false);
            }
            ShowNotice("Counter Refilled", 2.0f);
            ResetTerminal();
            RefillOnboarding();
        },
        [this] {
            ShowVideoNotAvailable();
            SetShown(AddCashPopup, false);
        });
}

// A video refill of the withdrawal drawer stands in for carrying six bundles to it: it
// advances step 11 and then step 12.
void Counter::RefillOnboarding() {
    auto* tracker = scene().Instance<storePurchase>();
    if (!tracker) return;
    auto* gm = scene().Instance<GameManager>();
    if (tracker->OnBoardingNumber == kPickBundlesStep) {
        tracker->NextOnboarding();
        if (gm) {
            if (!gm->VaultThings.empty()) SetShown(gm->VaultThings[0], false);
            GameManager::SetIndicator(gm->WithdrawDesk, false);
        }
        ShowTaskArrow(scene(), &TaskArrows::WithdrawPc_Arrow, false);
        if (auto* holder = FirstPart<PlayerObjectHolderManager>(scene()))
            holder->AddcashToWithDraw = true;
    }
    // A separate test, not an else: once NextOnboarding has moved the number from 11 to 12, the
    // same refill completes this step too. A player already at 12 enters here directly.
    if (tracker->OnBoardingNumber == kDropOnWithdrawStep) {
        tracker->NextOnboarding();
        if (gm) {
            gm->SetTask("Complete Level 2");
            GameManager::SetIndicator(gm->WithdrawTray, false);
            SetShown(gm->notices.Unlock_Text_Bg, false);
            if (gm->notices.Unlock_Text) gm->notices.Unlock_Text->text = "Deal The Customer";
        }
        ShowTaskArrow(scene(), &TaskArrows::WithdrawCube_Onboard, false);
        if (auto* holder = FirstPart<PlayerObjectHolderManager>(scene())) holder->CashAdded = false;
    }
}

void Counter::WatchVideo_UnlimitDeposit() {
    // The grant either lends a limit or prolongs the loan. The larger of the two limits is used,
    // so a drawer at 60000 is not lowered to a Dummy_unlimited_amount of 50000. The timer is set
    // to the full RewardTime, not added to: with 20 seconds left of 60, it returns to 60.
    Watch(
        "UnlimitedDeposit_Reward",
        [this] {
            // A second video while one runs only restarts the time; the bought limit stays
            // the one to restore.
            if (!TimeStart) {
                CurruntLimit = MoneyLimit;
                MoneyLimit = std::max(Dummy_unlimited_amount, MoneyLimit);
            }
            TimeStart = true;
            timer = RewardTime;
            if (Timertext) Timertext->text = CountdownText(timer);
            SetShown(Unlimit_depoist_timer, true);
            RefreshDisplays();
            ResetTerminal();
            ShowNotice("Deposit Freely!", 2.0f);
        },
        [this] { ShowVideoNotAvailable(); });
}

void Counter::Update() {
    // CurruntLimit is filled when a loan starts, so nothing may be restored from it before then.
    if (!TimeStart) return;
    timer -= deltaTime();
    if (Timertext) Timertext->text = CountdownText(timer);
    if (timer <= 0.0f) EndUnlimitedDeposit();
}

// Puts back CurruntLimit, which includes raises made during the loan because RaiseLimit adds them
// there. The limit is restored before the displays are refreshed, so they do not keep showing the
// lent one.
void Counter::EndUnlimitedDeposit() {
    TimeStart = false;
    timer = 0.0f;
    // Money above the restored limit stays in the drawer.
    MoneyLimit = CurruntLimit;
    RefreshDisplays();
    SetShown(Unlimit_depoist_timer, false);
}

}  // namespace vk
