/*
 * Keeps a cash machine's balance, limit and lock, along with their saved values and display.
 * Deposit and WithDraw only check a request and pass it to MoveMoney; the balance itself changes
 * in ApplyMoney, which also saves and redraws it. The lock is read afresh through Islocked
 * wherever a decision depends on it, while the `locked` field is a copy for show. Awake must
 * restore the balance and the limit before Start draws them.
 */
#include "cash/atm.h"

#include <algorithm>
#include <cstdint>

#include "cash/atm_customer_manager.h"
#include "cash/cash_links.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/money_ledger.h"
#include "core/money_move.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "platform/base/log.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/video/watch_video.h"

namespace vk {

using cash::SetShown;

namespace {

// A saved game resuming at "Pick Cash Bundles From Vault" needs a working machine.
constexpr int kAtmOnboardingStep = 14;

// Adds in 64 bits, because two large ints could overflow and slip under the limit. Reaching the
// limit exactly is allowed: 600 + 400 against 1000 gives false, 600 + 401 gives true.
bool Exceeds(int money, int amount, int limit) {
    return static_cast<std::int64_t>(money) + amount > limit;
}

}  // namespace

// Restored on creation, as the counters are, so every start-of-play step sees the balance.
void Atm::Awake() {
    // The balance goes first: LoadLimit ends by clamping Money to the limit, so it needs the saved
    // balance in place.
    Load();
    LoadLimit();
    // The ledger opens the machine at level 3; it does not know the machine's kind.
    scene().events().Subscribe<AtmDeskUnlocked>(
        this, [this](const AtmDeskUnlocked&) { UnlockCounter(); });
    // A game resumed at the ATM's step finds the machine open, as the step left it.
    scene().events().Subscribe<OnboardingGuidanceRestored>(
        this, [this](const OnboardingGuidanceRestored& e) {
            if (e.step == kAtmOnboardingStep && Islocked()) UnlockCounter();
        });
}

void Atm::Start() {
    UpdateCounterText();
    UpdateSlider();
    locked = Islocked();
    Displaycanvasupdate();
}

// The machine is open through UnlockedAtStart or a stored 1 under LockKey, and through nothing
// else. With no store or an empty key it reads as locked.
bool Atm::Islocked() const {
    if (UnlockedAtStart) return false;
    const SaveStore* store = services().store;
    return !store || LockKey.empty() || store->LoadInt(LockKey, 0) != 1;
}

// Leaves its answer in Depositlimit instead of returning it, so read the flag straight after the
// call; it goes stale once the balance, limit or lock changes. With 700 held of 1000, an amount of
// 300 sets it true and 301 sets it false.
void Atm::CanDeposit(int amount) {
    Depositlimit = !Islocked() && amount >= 0 && !Exceeds(Money, amount, MoneyLimit);
}

// Answers through WithDrawlimit in the same way. The whole balance may go: with 500 held, 500
// passes and 501 does not.
void Atm::CanWithDraw(int amount) {
    WithDrawlimit = !Islocked() && amount >= 0 && Money >= amount;
}

// Tests the lock, the sign and the limit in turn, so each refusal logs its own reason. A move that
// MoveMoney itself turns down returns without the success line.
void Atm::Deposit(int amount) {
    if (Islocked()) {
        log().Info("Deposit failed: Counter Is locked.");
        return;
    }
    if (amount < 0) {
        log().Info("Deposit failed: Amount is negative.");
        return;
    }
    if (Exceeds(Money, amount, MoneyLimit)) {
        log().Info("Deposit failed: Exceeds money limit.");
        return;
    }
    // Cash from outside the bank's holders: a refill.
    if (MoveMoney(scene(), nullptr, this, amount, MoneyReason::Refill) != MoneyMoveResult::Moved)
        return;
    log().Info("Deposited " + std::to_string(amount) +
               ". Current Balance: " + std::to_string(Money));
}

void Atm::WithDraw(int amount) {
    if (Islocked()) {
        log().Info("Withdraw failed: Counter Is locked.");
        return;
    }
    if (amount < 0 || Money < amount) {
        log().Info("Withdraw failed: Not enough money.");
        return;
    }
    // The null receiver means the cash leaves the bank's holders, the reverse of a refill.
    if (MoveMoney(scene(), this, nullptr, amount, MoneyReason::AtmWithdraw) !=
        MoneyMoveResult::Moved)
        return;
    log().Info("Withdrew " + std::to_string(amount) +
               ". Current Balance: " + std::to_string(Money));
}

// Only the lock makes the machine object, whichever way the money goes and whatever the amount.
// The range is reported separately, through MoneyHeld and MoneyCapacity.
std::string Atm::MoneyRefusal(bool /*giving*/, std::int64_t /*amount*/) const {
    return Islocked() ? "Counter Is locked." : std::string();
}

void Atm::ApplyMoney(std::int64_t delta) {
    // MoveMoney keeps the balance within 0..MoneyLimit, an int.
    Money = static_cast<int>(Money + delta);
    // Save also flushes the store, so every applied change is pushed out at once and not left for
    // a later save.
    Save();
    UpdateCounterText();
    UpdateSlider();
}

void Atm::UpdateCounterText() {
    if (!counterText) return;
    counterText->text = "Money: " + std::to_string(Money) + "/" + std::to_string(MoneyLimit);
}

void Atm::UpdateSlider() {
    if (!moneySlider) return;
    // The cast comes before the division to keep the fraction: 250 of 1000 gives 0.25, where whole
    // numbers would give 0. A limit of 0 or less shows an empty bar and avoids dividing by zero.
    moneySlider->SetValue(MoneyLimit > 0 ? static_cast<float>(Money) / MoneyLimit : 0.0f);
}

void Atm::Flush() {
    if (SaveStore* store = services().store) store->Flush();
}

void Atm::Save() {
    SaveStore* store = services().store;
    // An empty key switches saving off for this machine; its balance then lives in memory only.
    if (!store || SavedMoneyKey.empty()) return;
    store->StoreInt(SavedMoneyKey, Money);
    Flush();
}

void Atm::Load() {
    const SaveStore* store = services().store;
    if (!store || SavedMoneyKey.empty()) return;
    const int saved = LoadSavedInt(*this, SavedMoneyKey, 0, SavedIntRange{});
    // Read as the default and left in the store until the machine writes a sound value.
    if (saved < 0) {
        log().Warning("Atm: saved balance " + std::to_string(saved) + " under \"" + SavedMoneyKey +
                      "\" read as 0");
        Money = 0;
        return;
    }
    Money = saved;
}

void Atm::SaveLimit() {
    SaveStore* store = services().store;
    if (!store || SavedMoneyLimitKey.empty()) return;
    store->StoreInt(SavedMoneyLimitKey, MoneyLimit);
    Flush();
}

void Atm::LoadLimit() {
    const SaveStore* store = services().store;
    // With nothing stored, MoneyLimit stays as set on the component. A stored value of 0 or less
    // becomes kDefaultLimit, and one above MaxMoneyLimit is cut to it: with the default maximum,
    // 25000 becomes 20000.
    if (store && !SavedMoneyLimitKey.empty() && store->Contains(SavedMoneyLimitKey)) {
        const int saved = LoadSavedInt(*this, SavedMoneyLimitKey, MoneyLimit, SavedIntRange{});
        if (saved <= 0) {
            log().Warning("Atm: saved limit " + std::to_string(saved) + " under \"" +
                          SavedMoneyLimitKey + "\" read as " + std::to_string(kDefaultLimit));
            MoneyLimit = kDefaultLimit;
        } else if (saved > MaxMoneyLimit) {
            log().Warning("Atm: saved limit " + std::to_string(saved) + " clamped to " +
                          std::to_string(MaxMoneyLimit));
            MoneyLimit = MaxMoneyLimit;
        } else {
            MoneyLimit = saved;
        }
    }
    // A balance saved above the limit (a damaged save) is shown within it, never lost silently.
    if (Money > MoneyLimit) {
        log().Warning("Atm: saved balance " + std::to_string(Money) + " clamped to the limit " +
                      std::to_string(MoneyLimit));
        // Changes the balance in memory only: 1500 under a limit of 1000 becomes 1000 here, while
        // the store keeps 1500 until the next Save.
        Money = MoneyLimit;
    }
}

void Atm::IncreaseLimit(int Value) {
    // A raise is all or nothing: at 19000 with a maximum of 20000, 1000 is taken and 1001 changes
    // nothing.
    if (Value < 0 || Exceeds(MoneyLimit, Value, MaxMoneyLimit)) return;
    MoneyLimit += Value;
    // Saving must come before loading, since LoadLimit reads the stored limit back and would
    // otherwise replace the raised one with the old.
    SaveLimit();
    LoadLimit();
    UpdateCounterText();
}

void Atm::Displaycanvasupdate() {
    locked = Islocked();
    if (locked) {
        SetShown(lockeImage, true);
        return;
    }
    SetShown(lockeImage, false);
    if (counterText) {
        if (Transform* panel = counterText->transform().parent())
            panel->gameObject().SetActive(true);
    }
}

void Atm::UnlockCounter() {
    // Once the 1 is stored, a further call stops here before the prize is taken again. That
    // matters because the desk event, the restored step and a direct call can each lead here.
    if (!Islocked()) return;
    // The unlock goes ahead even when the player cannot pay the prize.
    if (auto* score = scene().Instance<ScoreManager>()) score->Subpoint(Prize);
    // The 1 has to be stored before the two calls below: both ask Islocked, and spawnNewC sends no
    // customer to a locked machine.
    if (SaveStore* store = services().store; store && !LockKey.empty()) {
        store->StoreInt(LockKey, 1);
        Flush();
    }
    Displaycanvasupdate();
    if (auto* spawner = scene().Instance<ATMCustomerManager>()) spawner->spawnNewC();
}

// Opens the machine without taking Prize; the watched video stands in for the payment.
void Atm::WatchVideo_UnlockCounter() {
    WatchVideo* video = services().video;
    if (!video) return;
    video->WatchRewardedVideo(
        "UnlockATM_Reward",
        [this] {
            // The machine may have been opened another way while the video ran, which leaves
            // nothing to do.
            if (!Islocked()) return;
            if (SaveStore* store = services().store; store && !LockKey.empty()) {
                store->StoreInt(LockKey, 1);
                Flush();
            }
            Displaycanvasupdate();
        },
        [] {});
}

void Atm::WatchVideo_Refill() {
    // Shared by both ways of not getting a video: no video service at all, and a video that ends
    // without its reward.
    auto notWatched = [this] {
        if (auto* gm = scene().Instance<GameManager>())
            SetShown(gm->panels.VideoNotAvailible, true);
    };
    WatchVideo* video = services().video;
    if (!video) {
        notWatched();
        return;
    }
    video->WatchRewardedVideo(
        "ATMRefill_Reward",
        [this] {
            auto* gm = scene().Instance<GameManager>();
            // The machine held by the GameManager is preferred; this one steps in when there is no
            // manager, no machine set on it, or no Atm on that object.
            Atm* machine = gm && gm->Atm_Machine ? gm->Atm_Machine->GetComponent<Atm>() : this;
            if (!machine) machine = this;
            const MoneyScope refill(scene(), "AtmRefill", machine, machine->MoneyLimit);
            machine->CanDeposit(machine->MoneyLimit);
            if (machine->Depositlimit) machine->Deposit(machine->MoneyLimit);
            CallPart(scene(), "Rewards_Ui_Manager", "Reward_Ui_Button_Check", {Value("DReward")});
        },
        notWatched);
}

// The strings are the names the members are registered under. Renaming a member in C++ does not
// change them, so code that looks it up by name keeps working only while the string stays.
void Atm::Reflect(TypeBuilder<Atm>& t) {
    t.field("Money", &Atm::Money)
        .field("MoneyLimit", &Atm::MoneyLimit)
        .field("MaxMoneyLimit", &Atm::MaxMoneyLimit)
        .field("SavedMoneyKey", &Atm::SavedMoneyKey)
        .field("SavedMoneyLimitKey", &Atm::SavedMoneyLimitKey)
        .field("LockKey", &Atm::LockKey)
        .field("locked", &Atm::locked)
        .field("UnlockedAtStart", &Atm::UnlockedAtStart)
        .field("Prize", &Atm::Prize)
        .field("Depositlimit", &Atm::Depositlimit)
        .field("WithDrawlimit", &Atm::WithDrawlimit)
        .field("counterText", &Atm::counterText)
        .field("moneySlider", &Atm::moneySlider)
        .field("lockeImage", &Atm::lockeImage)
        .op("Deposit", &Atm::Deposit)
        .op("CanDeposit", &Atm::CanDeposit)
        .op("WithDraw", &Atm::WithDraw)
        .op("CanWithDraw", &Atm::CanWithDraw)
        .op("UpdateCounterText", &Atm::UpdateCounterText)
        .op("UpdateSlider", &Atm::UpdateSlider)
        .op("Save", &Atm::Save)
        .op("Load", &Atm::Load)
        .op("SaveLimit", &Atm::SaveLimit)
        .op("LoadLimit", &Atm::LoadLimit)
        .op("Islocked", &Atm::Islocked)
        .op("UnlockCounter", &Atm::UnlockCounter)
        .op("WatchVideo_UnlockCounter", &Atm::WatchVideo_UnlockCounter)
        .op("WatchVideo_Refill", &Atm::WatchVideo_Refill)
        .op("IncreaseLimit", &Atm::IncreaseLimit)
        .op("Displaycanvasupdate", &Atm::Displaycanvasupdate);
}

}  // namespace vk
