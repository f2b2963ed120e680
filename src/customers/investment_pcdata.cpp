/*
 * Keeps the investment pool in step between memory, the save store and the text on screen. The
 * total is loaded on waking, re-read and saved with each movement, and drawn again after both.
 * Closing the desk screen afterwards may also advance the stock market's onboarding, depending on
 * how large the pool has become.
 */
#include "customers/investment_pcdata.h"

#include <string>

#include "cash/cash_links.h"
#include "core/saved_numbers.h"
#include "customers/pc_manager.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

// The stock market's onboarding advances once the pool passes this.
constexpr int kStockOnboardingPool = 4999;
// The onboarding is advanced from this task only.
constexpr int kStockOnboardingTask = 1;

}  // namespace

void investment_pcdata::Awake() {
    scene().RegisterInstance<investment_pcdata>(this, InstancePolicy::FirstStays);
    if (services().store) Investment = LoadSavedInt(*this, I_key, 0, saved::kMoney);
    UpdateInvestmentText();
}

void investment_pcdata::UpdateInvestmentText() {
    if (Investment_txt) Investment_txt->text = std::to_string(Investment);
}

void investment_pcdata::ShowData() {
    HideOtherScreens();
    if (SCreen) SCreen->SetActive(true);
    // Both disabling calls precede EnableButtons, so that what it enables is not switched off
    // again.
    if (PcManager* pc = Terminal()) {
        pc->ButtonsDisable();
        pc->DisableAllButtons();
        pc->EnableButtons();
    }
}

// The stock market changes the pool under I_key too, so the stored total is the one added to.
void investment_pcdata::MovePool(int amount) {
    SaveStore* store = services().store;
    // With 300 saved, 200 in memory and an amount of 50, the pool becomes 350, not 250. Without a
    // store the number in memory is the base.
    const int current = store ? LoadSavedInt(*this, I_key, 0, saved::kMoney) : Investment;
    // A plain sum could overflow int; this one stops at the limit.
    Investment = cash::SaturatingAdd(current, amount);
    if (store) store->StoreInt(I_key, Investment);
    UpdateInvestmentText();
}

void investment_pcdata::AfterCompletion() {
    if (SCreen) SCreen->SetActive(false);
    // The pool has to exceed the mark: 4999 stops here, 5000 goes on.
    if (Investment <= kStockOnboardingPool) return;
    const Value task = ReadPart(scene(), "StockOnBoarding", "CurruntTask_Number");
    // The pointer is null when the value holds no int, and the onboarding is then left alone.
    const int* number = task.Get<int>();
    if (number && *number == kStockOnboardingTask)
        CallPart(scene(), "StockOnBoarding", "UpdateTask");
}

void investment_pcdata::Reflect(TypeBuilder<investment_pcdata>& t) {
    ReflectCommon(t);
    t.field("Investment", &investment_pcdata::Investment)
        .field("Investment_txt", &investment_pcdata::Investment_txt)
        .field("I_key", &investment_pcdata::I_key)
        .op("UpdateInvestmentText", &investment_pcdata::UpdateInvestmentText);
}

}  // namespace vk
