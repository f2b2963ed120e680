/*
 * Hires a counter's cashier and handles the block put on a counter for an unpaid bill. Both can be
 * settled with cash or with a video, and the two ways meet in the same methods: FinishHire for a
 * hire, ClearBillDebt and then UnblockCounter for a block. The cash ways compare TotalCoins with
 * the price before taking it, and book the sum as used cash at the end. A hire is saved under the
 * counter's own Hiredkey, while the debt sits under fixed keys that are the same for every
 * counter.
 */
#include <string>

#include "cash/cash_links.h"
#include "cash/cash_to_gold_conversion.h"
#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/bank_info.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "core/store_purchase.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"

namespace vk {

using namespace cash;

namespace {

constexpr int kHireCashierStep = 17;
constexpr float kCashGenerationDelay = 2.0f;

}  // namespace

// ---- Hiring ---------------------------------------------------------------------------------

void Counter::HireEmployee() {
    // A desk has one cashier; paying again would buy nothing.
    if (Hired) return;
    auto* score = scene().Instance<ScoreManager>();
    // Exactly the price is enough: 500 coins hire a cashier who costs 500. A missing ScoreManager
    // gives the same notice as too little money.
    if (!score || score->TotalCoins < static_cast<float>(EmployeeCost)) {
        ShowNotice("Low Cash In Vault", 2.0f);
        return;
    }
    score->Subpoint(EmployeeCost);
    FinishHire();
    if (auto* bank = scene().Instance<BankInfo>()) bank->AddUsedcash(EmployeeCost);
}

void Counter::hireEmployee_WatchVideo() {
    if (Hired) return;
    Watch(
        "HireEmploye_Reward",
        [this] {
            // Asked again because the desk may have been hired for cash between the request and
            // the reward.
            if (!Hired) FinishHire();
        },
        [this] { ShowVideoNotAvailable(); });
}

void Counter::FinishHire() {
    // The hire is recorded first, so the hire popup's rows refresh to the new state.
    if (SaveStore* store = services().store) {
        store->StoreInt(Hiredkey, 1);
        store->Flush();
    }
    CheckEmployee();
    // The hiring popup refreshes to the new state and closes.
    scene().events().Publish(CashierHired{static_cast<int>(Department)});
    // Scheduled after every hire, but the method acts only at step 17, so other hires pass through
    // it without effect.
    Invoke([this] { CashGeneration_Introduce(); }, kCashGenerationDelay,
           "CashGeneration_Introduce");
    ShowNotice("Employee Hired", 2.0f);
}

void Counter::CashGeneration_Introduce() {
    auto* tracker = scene().Instance<storePurchase>();
    // The step is read when the delay has run out, not when the hire was made, so an onboarding
    // that has moved on meanwhile is left alone.
    if (!tracker || tracker->OnBoardingNumber != kHireCashierStep) return;
    if (auto* gm = scene().Instance<GameManager>()) gm->SetTask("Purchase 1 Goldbar From Vault");
    tracker->NextOnboarding();
    // The station is hidden until now, so it is reached through the tracker's checkpoint.
    auto* station = tracker->GoldCheckpoint
                        ? tracker->GoldCheckpoint->GetComponent<CashToGoldConversion>()
                        : nullptr;
    if (station) station->OnboardingPurchase();
}

// ---- The bill-debt block --------------------------------------------------------------------

void Counter::BlockCounter() {
    Block = true;
    if (auto* rack = scene().Instance<RackManager>()) {
        // A reference, so that erasing changes the rack's own list. The entry is found by object
        // name and null entries are skipped; the loop must stop after the erase, which invalidates
        // the iterator.
        auto& open = rack->AvailableCounters;
        for (auto it = open.begin(); it != open.end(); ++it) {
            if (*it && (*it)->gameObject().name == gameObject().name) {
                open.erase(it);
                break;
            }
        }
    }
    SetShown(Block_Visuals, true);
}

void Counter::UnblockCounter() {
    Block = false;
    SetShown(Block_Visuals, false);
    SetShown(UnBlocBlock_Popup, false);
}

void Counter::ShowUnBlockpopup() {
    SetShown(UnBlocBlock_Popup, true);
    const SaveStore* store = services().store;
    // Without a store the debt counts as 0 and the popup shows "0$".
    const int debt = store ? LoadSavedInt(*this, "billpayfirst", 0) : 0;
    if (RemainingAmount) RemainingAmount->text = std::to_string(debt) + "$";
}

void Counter::UnblockCounter_on_Cash() {
    const SaveStore* store = services().store;
    // With no store the debt cannot be known, so the counter stays blocked and nothing is taken.
    if (!store) return;
    const int debt = LoadSavedInt(*this, "billpayfirst", 0);
    auto* rack = scene().Instance<RackManager>();
    Counter* vault = rack ? rack->Vault : nullptr;
    auto* score = scene().Instance<ScoreManager>();
    if (!vault || !score) return;
    // Leaves its answer in WithDrawlimit, which must therefore be read after this call. The vault
    // and the player's coins both have to cover the debt.
    vault->CanWithDraw(debt);
    if (!vault->WithDrawlimit) return;
    // Subpoint takes nothing from a player who has less; the debt must not be waived then.
    if (score->TotalCoins < static_cast<float>(debt)) return;
    score->Subpoint(debt);
    ClearBillDebt();
    UnblockCounter();
    // Uses the amount read at the start, because ClearBillDebt has set the saved one to 0.
    if (auto* bank = scene().Instance<BankInfo>()) bank->AddUsedcash(debt);
}

void Counter::UnblockCounter_on_WatchVideo() {
    // The video clears the whole debt, whatever its size, and takes no coins.
    Watch(
        "UnblockCounter_Reward",
        [this] {
            ClearBillDebt();
            UnblockCounter();
        },
        [this] {
            ShowVideoNotAvailable();
            SetShown(UnBlocBlock_Popup, false);
        });
}

// Also resets the total that BillTax adds to, so later bills count up from 0. The three values are
// written before one flush.
void Counter::ClearBillDebt() {
    SaveStore* store = services().store;
    if (!store) return;
    store->StoreInt("billpayfirst", 0);
    store->StoreInt("TBillAmount", 0);
    store->StoreInt("BR", 0);
    store->Flush();
}

}  // namespace vk
