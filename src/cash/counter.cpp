/*
 * Keeps one drawer's money: tests amounts, moves them, saves the result and redraws the displays.
 * A caller asks CanDeposit or CanWithDraw first, but the act repeats the tests before MoveMoney
 * passes the change to ApplyMoney, which saves and refreshes. Islocked reads the store at each
 * call, while locked is a copy that Awake takes for the display. While TimeStart is set MoneyLimit
 * is a lent limit, and the bought one waits in CurruntLimit.
 */
#include "cash/counter.h"

#include <cstdint>
#include <string>

#include "cash/cash_links.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/money_move.h"
#include "core/saved_numbers.h"
#include "core/video_reward.h"
#include "platform/base/log.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/video/watch_video.h"

namespace vk {

using namespace cash;

namespace {

constexpr int kBundleValue = 500;
const std::string kFirstLeaveKey = "FirstTimeleaveOnboarding";

// Widened to 64 bits because the sum of two ints can overflow. Reaching the limit exactly is
// allowed: 500 plus 500 fits a limit of 1000.
bool Exceeds(int money, int amount, int limit) {
    return static_cast<std::int64_t>(money) + amount > limit;
}

}  // namespace

// Restored on creation rather than at the first frame, so that any start-of-play step of
// another part (the first-start grant into the vault) already sees the saved drawer.
void Counter::Awake() {
    // Money and limit are loaded before the first refresh, because the text and the slider are
    // drawn from both.
    Load();
    LoadLimit();
    RefreshDisplays();
    locked = Islocked();
    Displaycanvasupdate();
    CheckEmployee();
}

void Counter::Start() {
    // The scene may have wired the displays after creation.
    RefreshDisplays();
    Displaycanvasupdate();
}

bool Counter::Islocked() const {
    if (UnlockedAtStart) return false;
    const SaveStore* store = services().store;
    // Only a stored 1 opens the drawer; with no store it stays locked unless UnlockedAtStart is
    // set.
    return !store || store->LoadInt(LockKey, 0) != 1;
}

// ---- Test-then-act --------------------------------------------------------------------------

void Counter::CanDeposit(int amount) {
    if (Islocked() || amount < 0) {
        Depositlimit = false;
        return;
    }
    if (Exceeds(Money, amount, MoneyLimit)) {
        Depositlimit = false;
        SaveStore* store = services().store;
        if (store && store->LoadInt(kFirstLeaveKey, 0) == 0) {
            // The first full drawer of a saved game teaches the player to leave the desk.
            if (auto* gm = scene().Instance<GameManager>()) gm->UnlockCashWithdraw_OnBoard();
            // Stored at once so the lesson comes one time per saved game. That refusal returns
            // without the status picture; later ones can show it.
            store->StoreInt(kFirstLeaveKey, 1);
            store->Flush();
            ResetTerminal();
            return;
        }
        if (FilledByCustomers(Department)) SetShown(StatusPicture, true);
        return;
    }
    Depositlimit = true;
    // Both tests share this picture, so a passing test of either kind hides what the other put up.
    SetShown(StatusPicture, false);
}

void Counter::CanWithDraw(int amount) {
    if (Islocked() || amount < 0) {
        WithDrawlimit = false;
        return;
    }
    // Taking out exactly what the drawer holds is allowed.
    if (Money < amount) {
        WithDrawlimit = false;
        if (PaysOut(Department)) SetShown(StatusPicture, true);
        return;
    }
    WithDrawlimit = true;
    SetShown(StatusPicture, false);
}

// The result is dropped, so a refusal shows only in the log; DepositFor returns it.
void Counter::Deposit(int amount) {
    TryDeposit(amount);
}

void Counter::WithDraw(int amount) {
    TryWithdraw(amount);
}

bool Counter::DepositFor(int amount, MoneyReason why) {
    return TryDeposit(amount, why);
}

bool Counter::WithDrawFor(int amount, MoneyReason why) {
    return TryWithdraw(amount, why);
}

// Tests again instead of reading Depositlimit, which may answer for another amount or an earlier
// balance.
bool Counter::TryDeposit(int amount, MoneyReason why) {
    if (Islocked()) {
        log().Info("Deposit failed: Counter Is locked.");
        return false;
    }
    if (amount < 0) {
        log().Info("Deposit failed: Amount is negative.");
        return false;
    }
    if (Exceeds(Money, amount, MoneyLimit)) {
        log().Info("Deposit failed: Exceeds money limit.");
        return false;
    }
    return MoveMoney(scene(), nullptr, this, amount, why) == MoneyMoveResult::Moved;
}

bool Counter::TryWithdraw(int amount, MoneyReason why) {
    if (Islocked()) {
        log().Info("Withdraw failed: Counter Is locked.");
        return false;
    }
    if (amount < 0) {
        log().Info("Withdraw failed: Amount is negative.");
        return false;
    }
    if (Money < amount) {
        log().Info("Withdraw failed: Not enough money.");
        return false;
    }
    return MoveMoney(scene(), this, nullptr, amount, why) == MoneyMoveResult::Moved;
}

// Money that bypasses TryDeposit, such as the gold station's income, is saved and shown here as
// well.
void Counter::ApplyMoney(std::int64_t delta) {
    // MoveMoney keeps the result within 0..MoneyLimit, which is an int.
    Money = static_cast<int>(Money + delta);
    Save();
    RefreshDisplays();
}

// ---- Saving ---------------------------------------------------------------------------------

void Counter::Save() {
    SaveStore* store = services().store;
    if (!store) return;
    store->StoreInt(SavedMoneyKey, Money);
    store->Flush();
}

void Counter::Load() {
    const SaveStore* store = services().store;
    // Without a saved entry the drawer keeps the Money it was set up with instead of falling to 0.
    if (store && store->Contains(SavedMoneyKey)) {
        Money = LoadSavedInt(*this, SavedMoneyKey, 0, saved::kMoney);
    }
}

void Counter::SaveLimit() {
    SaveStore* store = services().store;
    if (!store) return;
    // The unlimited deposit lends a limit for a while; only the bought one is kept.
    store->StoreInt(SavedMoneyLimitKey, OwnLimit());
    store->Flush();
}

void Counter::LoadLimit() {
    const SaveStore* store = services().store;
    if (!store || !store->Contains(SavedMoneyLimitKey)) return;
    // A limit is at least 1, as content must give it.
    const int stored =
        LoadSavedInt(*this, SavedMoneyLimitKey, MoneyLimit, SavedIntRange{1, saved::kIntMax});
    // During an unlimited deposit the stored limit belongs in CurruntLimit, where OwnLimit looks;
    // writing MoneyLimit would end the lent one early.
    if (TimeStart) {
        CurruntLimit = stored;
    } else {
        MoneyLimit = stored;
    }
}

// ---- Displays -------------------------------------------------------------------------------

void Counter::RefreshDisplays() {
    UpdateCounterText();
    UpdateSlider();
    UpdateCashBundles();
}

void Counter::UpdateCounterText() {
    if (!counterText) return;
    counterText->text = "Money: " + std::to_string(Money) +
                        (TimeStart ? std::string("/Unlimited") : "/" + std::to_string(MoneyLimit));
}

void Counter::UpdateSlider() {
    if (!moneySlider) return;
    const float fill =
        MoneyLimit > 0 ? static_cast<float>(Money) / static_cast<float>(MoneyLimit) : 0.0f;
    moneySlider->SetValue(fill);
}

void Counter::UpdateCashBundles() {
    // 1700 shows three bundles. Money beyond the last bundle simply leaves them all shown.
    const int shown = Money > 0 ? Money / kBundleValue : 0;
    for (std::size_t i = 0; i < CashBundles.size(); ++i) {
        SetShown(CashBundles[i], static_cast<std::int64_t>(i) < shown);
    }
}

void Counter::Displaycanvasupdate() {
    // Only lifts the locked look; a locked drawer keeps whatever the scene shows.
    if (locked) return;
    SetShown(LockImage, false);
    if (counterText) {
        // The text's parent is what gets activated, so anything else under it appears too.
        if (Transform* parent = counterText->gameObject().transform().parent()) {
            parent->gameObject().SetActive(true);
        }
    }
}

void Counter::CheckEmployee() {
    const SaveStore* store = services().store;
    if (store && store->LoadInt(Hiredkey, 0) == 1) {
        Hired = true;
        SetShown(Employee, true);
        SetShown(EmpINfo, true);
    } else {
        // Employee and EmpINfo are left as the scene set them; only a stored hire shows them.
        Hired = false;
    }
}

// ---- Notices, videos, the terminal ----------------------------------------------------------

void Counter::Textupdate() {
    auto* gm = scene().Instance<GameManager>();
    if (!gm) return;
    if (gm->notices.Unlock_Text) gm->notices.Unlock_Text->text.clear();
    SetShown(gm->notices.Unlock_Text_Bg, false);
}

void Counter::ShowNotice(const std::string& message, float seconds) {
    auto* gm = scene().Instance<GameManager>();
    if (!gm) return;
    SetShown(gm->notices.Unlock_Text_Bg, true);
    if (gm->notices.Unlock_Text) gm->notices.Unlock_Text->text = message;
    // Textupdate clears the text and hides its background once the given seconds have passed.
    Invoke([this] { Textupdate(); }, seconds, "Textupdate");
}

void Counter::ShowVideoNotAvailable() {
    if (auto* gm = scene().Instance<GameManager>()) SetShown(gm->panels.VideoNotAvailible, true);
}

void Counter::Watch(const std::string& placement, std::function<void()> watched,
                    std::function<void()> notWatched) {
    WatchVideo* video = services().video;
    if (!video) {
        // Called at once, before Watch returns, so notWatched must hold a function: an empty
        // std::function throws when called.
        notWatched();
        return;
    }
    WatchForReward(scene(), *video, placement, std::move(watched), std::move(notWatched));
}

void Counter::ResetTerminal() {
    scene().events().Publish(TerminalResetAsked{});
}

}  // namespace vk
