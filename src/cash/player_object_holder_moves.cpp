// The carried stack's bundle moves: picks and drops at the counter in view, the ATM, and the
// video delivery to the vault.

#include <cstdint>

#include "cash/atm.h"
#include "cash/cash_generator.h"
#include "cash/cash_links.h"
#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "cash/rack_manager.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/money_move.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "core/video_reward.h"
#include "platform/base/log.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/video/watch_video.h"

namespace vk {

using cash::SetShown;

namespace {

constexpr int kRobberyFromCarried = 1000;
constexpr int kStepLastBundle = 7;
constexpr int kStepDropAtVault = 8;
constexpr int kStepWithdrawBundles = 11;
constexpr int kStepDropOnWithdraw = 12;
constexpr int kStepAtmBundles = 14;
constexpr int kStepGeneratedPick = 19;
constexpr int kStepGeneratedDrop = 20;
constexpr int kWithdrawBundlesNeeded = 6;
constexpr int kAtmBundlesNeeded = 3;
constexpr int kWithdrawDropLevel = 2;

bool IsPayingDrawer(const Counter& c) {
    return PaysOut(c.Department);
}

}  // namespace

void PlayerObjectHolderManager::TriggerTheifs() {
    if (Money >= kRobberyFromCarried) scene().events().Publish(RobberyAsked{});
}

void PlayerObjectHolderManager::Pick() {
    const MoneyScope move(scene(), "Pick", this);
    Counter* c = CounterInView();
    if (!c) return;
    const bool fromVault = c->Department == Countertype::BankVault;
    const bool fromTable = c->Department == Countertype::GeneratedCashTable;

    // Thieves only come for cash taken off a desk.
    if (!fromVault && !fromTable) TriggerTheifs();
    if (static_cast<std::int64_t>(Money) + kBundle > MoneyLimit) return;
    c->CanWithDraw(kBundle);
    if (!c->WithDrawlimit) return;

    // A bundle out of the vault is the player's own cash: it leaves the cash total with the
    // vault. With less than a bundle of cash the currencies would take nothing, and the
    // bundle would be money out of thin air, so the vault keeps it.
    auto* score = scene().Instance<ScoreManager>();
    if (fromVault && (!score || score->TotalCoins < static_cast<float>(kBundle))) {
        log().Info("Pick failed: not enough cash to take a bundle from the vault.");
        return;
    }

    if (fromVault) {
        // The vault gives its bundle through Subpoint below, with the cash total.
        StoreCarried(Money + kBundle);
    } else {
        MoveMoney(scene(), c, this, kBundle, MoneyReason::Pick);
    }

    if (auto* gm = scene().Instance<GameManager>()) gm->pickSound();
    SetButtonShown(false, true);

    if (fromTable) {
        if (auto* loose = scene().Instance<CashGenerator>()) loose->PickNearestCash();
    }
    if (fromTable && OnboardingStep() == kStepGeneratedPick && PickGenerated) {
        PickedGeneratedCash();
    }

    if (fromVault) {
        score->SubpointFor(kBundle, MoneyReason::Pick);
        if (OnboardingStep() == kStepWithdrawBundles) {
            a = GrowCounter(scene(), a, 1, "a");
            if (AddcashToWithDraw && a >= kWithdrawBundlesNeeded) PickedBundlesForWithdrawDesk();
        }
        if (OnboardingStep() == kStepAtmBundles) {
            a = GrowCounter(scene(), a, 1, "a");
            if (PickCashForAtm && a >= kAtmBundlesNeeded) PickedBundlesForAtm(*c);
        }
    }

    c->CanWithDraw(kBundle);
    if (c->WithDrawlimit) return;
    SetButtonShown(true, false);
    if (OnboardingStep() == kStepLastBundle) PickedLastBundle();
}

void PlayerObjectHolderManager::Drop() {
    const MoneyScope move(scene(), "Drop", this);
    Counter* c = CounterInView();
    if (!c) return;
    if (Money < kBundle) return;
    c->CanDeposit(kBundle);
    if (!c->Depositlimit) {
        if (IsPayingDrawer(*c)) c->Show_limitIncrease_when_hired();
        return;
    }
    c->DepositFor(kBundle, MoneyReason::Drop);
    if (auto* gm = scene().Instance<GameManager>()) gm->pickSound();

    const bool intoVault = c->Department == Countertype::BankVault;
    LooseCashLeavesHand(intoVault);
    if (intoVault) {
        if (auto* score = scene().Instance<ScoreManager>()) {
            score->AddPointsFor(kBundle, MoneyReason::Drop);
        }
        if (OnboardingStep() == kStepGeneratedDrop) DroppedIntoVaultAfterTable();
    }

    StoreCarried(Money - kBundle);
    SetButtonShown(true, true);
    if (Money >= kBundle) return;

    SetButtonShown(false, false);
    a = 0;
    if (OnboardingStep() == kStepDropAtVault && Money == 0 && intoVault) DroppedAllAtVault();
    // From the level on: a player who passed it meanwhile still finishes the step.
    if (Level() >= kWithdrawDropLevel && CashAdded && OnboardingStep() == kStepDropOnWithdraw) {
        DroppedBundlesOnWithdrawDesk();
    }
}

Atm* PlayerObjectHolderManager::AtmInView() const {
    GameObject* item = LookedAt();
    return item ? item->GetComponent<Atm>() : nullptr;
}

void PlayerObjectHolderManager::DropCashInAtm() {
    const MoneyScope move(scene(), "DropCashInAtm", this);
    if (Money < kBundle) return;
    Atm* atm = AtmInView();
    if (!atm) {
        log().Info("DropCashInAtm: no ATM in view.");
        return;
    }
    // The machine's own rules first (its lock and limit), then one move of the bundle.
    atm->CanDeposit(kBundle);
    if (!atm->Depositlimit) return;
    if (MoveMoney(scene(), this, atm, kBundle, MoneyReason::AtmDeposit) != MoneyMoveResult::Moved) {
        log().Warning("DropCashInAtm: the ATM did not take the bundle; it stays carried.");
        return;
    }
    LooseCashLeavesHand(false);
}

// Cash picked off the generated-cash table is stacked in the vault; when the vault's places
// are full, or the bundle goes anywhere else, it joins the bundles there and leaves the hand.
void PlayerObjectHolderManager::LooseCashLeavesHand(bool intoVault) {
    auto* loose = scene().Instance<CashGenerator>();
    if (!loose) return;
    const int held = loose->HeldCount();
    if (held == 0) return;
    if (intoVault) loose->DropCashAtVault();
    if (loose->HeldCount() == held) loose->RemovePickedCash();
}

void PlayerObjectHolderManager::DeliverCash() {
    auto notWatched = [this] {
        if (auto* gm = scene().Instance<GameManager>())
            SetShown(gm->panels.VideoNotAvailible, true);
    };
    auto watched = [this] {
        const MoneyScope move(scene(), "DeliverCash", this);
        // The stack as it is when the video ends: a bundle may have moved meanwhile.
        const int amount = Money;
        if (amount <= 0) return;
        Counter* vault = VaultCounter(scene());
        if (!vault) {
            log().Warning("DeliverCash: no vault to deliver to; the cash stays carried.");
            return;
        }
        vault->CanDeposit(amount);
        if (!vault->Depositlimit) return;
        vault->DepositFor(amount, MoneyReason::Delivery);
        if (auto* score = scene().Instance<ScoreManager>()) {
            score->AddPointsFor(static_cast<float>(amount), MoneyReason::Delivery);
        }
        StoreCarried(0);
    };
    WatchVideo* video = services().video;
    if (!video) {
        notWatched();
        return;
    }
    WatchForReward(scene(), *video, "AutoDelivery_Reward", watched, notWatched);
}

}  // namespace vk
