/*
 * Tracks which guided step the player is on and moves them to the next one. The number is loaded
 * when the component wakes, and Start then restores the guidance from it, so Awake has to come
 * first. An advance pays its bonus, raises and saves the number, then announces it, so listeners
 * hear of a step that is already stored.
 */
#include "core/store_purchase.h"

#include "core/bank_drawer.h"
#include "core/game_events.h"
#include "core/game_manager_parts.h"
#include "core/money_ledger.h"
#include "core/onboarding_guidance.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "platform/base/log.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/save_store.h"

namespace vk {

namespace {

constexpr int kStepBonus = 50;
// The advance that pays nothing: cleaning the bank already paid in level points.
constexpr int kUnpaidStep = 1;
// Compared after the increase, so the advance from 10 to 11 shows the shop introduction.
constexpr int kShopIntroStep = 11;
// The comparison is strict: a saved step of 18 leaves the checkpoint alone, 19 shows it.
constexpr int kGoldStationAfter = 18;

}  // namespace

void storePurchase::Awake() {
    scene().RegisterInstance<storePurchase>(this, InstancePolicy::FirstStays);
    SaveStore* store = services().store;
    if (!store) {
        log().Error("storePurchase: no saved-state store; the onboarding starts at step 0");
        return;
    }
    OnBoardingNumber = LoadSavedInt(*this, "num", 0);
    if (OnBoardingNumber > kGoldStationAfter) Show(GoldCheckpoint, true);
    if (store->LoadInt("ShopPurhase") == 1) Show(Shop_btn_cover, true);
}

void storePurchase::Start() {
    // A game left in the middle of a step resumes it with the guidance it had.
    RestoreOnboardingGuidance(scene(), OnBoardingNumber);
}

void storePurchase::NextOnboarding() {
    // Tested before the increase, so the unpaid advance is the one from 1 to 2.
    if (OnBoardingNumber != kUnpaidStep) {
        BankDrawer* vault = FindVaultDrawer(scene());
        auto* score = scene().Instance<ScoreManager>();
        if (vault && score) {
            // The bonus is new money even when a pick or a drop completed the step.
            const MoneyScope bonus(scene(), "Grant", this, kStepBonus, true);
            // Vault and score move together: when the vault refuses the 50, the score gets nothing
            // either, yet the step still advances. Both calls run while `bonus` is alive.
            if (vault->DrawerCanDeposit(kStepBonus)) {
                vault->DrawerDeposit(kStepBonus);
                score->AddPoints(static_cast<float>(kStepBonus));
            }
        } else {
            log().Warning("storePurchase: no vault or currencies for the step bonus");
        }
    }
    OnBoardingNumber = GrowCounter(scene(), OnBoardingNumber, 1, "num");
    // Saved before the event goes out, so a listener that reads "num" finds the new step.
    if (services().store) services().store->StoreInt("num", OnBoardingNumber);
    if (OnBoardingNumber == kShopIntroStep) Show(SHop_onboarding, true);
    scene().events().Publish(OnboardingStepAdvanced{OnBoardingNumber});
}

void storePurchase::Reflect(TypeBuilder<storePurchase>& t) {
    t.field("OnBoardingNumber", &storePurchase::OnBoardingNumber)
        .field("StoreDoor1", &storePurchase::StoreDoor1)
        .field("StoreDoor2", &storePurchase::StoreDoor2)
        .field("StoreDoor3", &storePurchase::StoreDoor3)
        .field("StoreDoor4", &storePurchase::StoreDoor4)
        .field("VaultDoor1", &storePurchase::VaultDoor1)
        .field("VaultDoor2", &storePurchase::VaultDoor2)
        .field("VaultDoor3", &storePurchase::VaultDoor3)
        .field("VaultDoor4", &storePurchase::VaultDoor4)
        .field("GoldCheckpoint", &storePurchase::GoldCheckpoint)
        .field("CashPickTable", &storePurchase::CashPickTable)
        .field("CashPickTableArrow", &storePurchase::CashPickTableArrow)
        .field("SHop_onboarding", &storePurchase::SHop_onboarding)
        .field("Shop_btn_cover", &storePurchase::Shop_btn_cover)
        .op("NextOnboarding", &storePurchase::NextOnboarding);
}

}  // namespace vk
