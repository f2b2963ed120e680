// Cash beyond the desks as a player handles it: the onboarding's carries to the withdrawal desk
// and the ATM, gold bars bought at the station in the vault, the generated-cash table carried to
// the vault, and the ATM kept filled.

#include <algorithm>

#include "cash/atm.h"
#include "cash/cash_to_gold_conversion.h"
#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_manager.h"
#include "core/store_purchase.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "sim/bot/bot_player.h"

namespace vk {
namespace {

constexpr int kWithdrawBundlesStep = 11;
constexpr int kWithdrawDropStep = 12;
constexpr int kAtmBundlesStep = 14;
constexpr int kAtmUseStep = 15;
constexpr int kGoldStep = 18;
constexpr int kGeneratedPickStep = 19;
constexpr int kGeneratedDropStep = 20;
constexpr int kWithdrawBundles = 6;
constexpr int kAtmBundles = 3;
// Cash the bot keeps after a gold bar or an ATM fill.
constexpr float kKeep = 1000.0f;

}  // namespace

CashToGoldConversion* BotPlayer::GoldStation() const {
    auto* tracker = scene().Instance<storePurchase>();
    GameObject* checkpoint = tracker ? tracker->GoldCheckpoint : nullptr;
    return checkpoint ? checkpoint->GetComponent<CashToGoldConversion>() : nullptr;
}

Atm* BotPlayer::Machine() const {
    GameManager* g = gm();
    return g && g->Atm_Machine ? g->Atm_Machine->GetComponent<Atm>() : nullptr;
}

BotTask BotPlayer::OnboardCash() {
    const int step = Step();
    Counter* vault = Vault();
    Counter* withdraw = DeskCounter(Countertype::WithDraw);
    PlayerObjectHolderManager* hands = parts_.hands;
    if (!vault || !hands || Seated()) co_return false;
    const int affordable = std::min(vault->Money, static_cast<int>(Cash()));
    if ((step == kWithdrawBundlesStep || step == kWithdrawDropStep) && withdraw &&
        !withdraw->Islocked() && !Resting(&hands->a)) {
        // Six bundles out of the vault in one go, then onto the withdrawal desk.
        if (hands->Money == 0 && affordable < kWithdrawBundles * PlayerObjectHolderManager::kBundle)
            co_return false;
        doing_ = "carrying six bundles to the withdrawal desk";
        const bool ok = co_await Carry(*vault, *withdraw,
                                       kWithdrawBundles * PlayerObjectHolderManager::kBundle);
        if (!ok) Rest(&hands->a, 20.0f);
        // A drawer too small for all six offers a higher limit; the rest went to the vault.
        if (Shown(withdraw->LimitIncreasePopup)) {
            if (Button* close = PanelButton(withdraw->LimitIncreasePopup, {"CloseBtn"}))
                Click(close);
            co_await Wait(0.2f);
        }
        co_return ok;
    }
    if (step == kGoldStep) {
        // The guided step asks for one bar before anything else is bought.
        CashToGoldConversion* station = GoldStation();
        if (!station || Resting(station) ||
            Cash() < static_cast<float>(CashToGoldConversion::PriceFor(station->GoldBars)))
            co_return false;
        const bool ok = co_await BuyGoldBar();
        if (!ok) Rest(station, 30.0f);
        co_return ok;
    }
    if (step == kGeneratedPickStep || step == kGeneratedDropStep) {
        // The bar's first income on the table, carried to the vault.
        for (Counter* c : parts_.counters) {
            if (c->Department != Countertype::GeneratedCashTable) continue;
            if (Resting(&c->Money) || (c->Money < PlayerObjectHolderManager::kBundle &&
                                       hands->Money < PlayerObjectHolderManager::kBundle))
                break;
            doing_ = "carrying the bar's first income to the vault";
            const bool ok =
                co_await Carry(*c, *vault,
                               std::max(PlayerObjectHolderManager::kBundle,
                                        c->Money - c->Money % PlayerObjectHolderManager::kBundle));
            if (!ok) Rest(&c->Money, 10.0f);
            co_return ok;
        }
        co_return false;
    }
    if (step == kAtmBundlesStep || step == kAtmUseStep) {
        Atm* atm = Machine();
        if (!atm || Resting(atm)) co_return false;
        if (step == kAtmBundlesStep && hands->Money == 0) {
            if (affordable < kAtmBundles * PlayerObjectHolderManager::kBundle) co_return false;
            GameManager* g = gm();
            doing_ = "picking three bundles from the vault for the ATM";
            if (g) {
                co_await Hold(g->DepositPick, *vault, true, kAtmBundles);
            }
        }
        if (hands->Money < PlayerObjectHolderManager::kBundle) {
            Rest(atm, 20.0f);
            co_return false;
        }
        const bool ok = co_await FillAtm();
        if (!ok) Rest(atm, 20.0f);
        co_return ok;
    }
    co_return false;
}

BotTask BotPlayer::FillAtm() {
    Atm* atm = Machine();
    PlayerObjectHolderManager* hands = parts_.hands;
    if (!atm || !hands) co_return false;
    doing_ = "filling the ATM";
    bool any = false;
    while (hands->Money >= PlayerObjectHolderManager::kBundle) {
        atm->CanDeposit(PlayerObjectHolderManager::kBundle);
        if (!atm->Depositlimit && Step() != kAtmUseStep) break;
        const int before = hands->Money;
        const bool used = co_await Use(atm->gameObject());
        if (!used || hands->Money == before) break;
        any = true;
        co_await Wait(0.3f);
    }
    // What the machine could not take goes back to the vault on the next turn.
    co_return any;
}

BotTask BotPlayer::BuyGoldBar() {
    CashToGoldConversion* station = GoldStation();
    if (!station || !station->gameObject().activeInHierarchy() || !station->b_Cash) co_return false;
    doing_ = "buying a gold bar";
    const Vec3 at = station->transform().position();
    // The popup opens on entering the station's volume: step out of it first if inside.
    if (!Shown(station->Popup)) {
        co_await WalkTo(at + Vec3(0.0f, 0.0f, -2.6f), 0.4f);
    }
    co_await WalkTo(at + Vec3(0.0f, 0.0f, -0.9f), 0.35f);
    co_await WaitUntil([this, station] { return Shown(station->Popup); }, 1.0f);
    if (!Shown(station->Popup) || !Pressable(station->b_Cash)) {
        Note("the gold bar station's popup did not offer its cash button");
        co_return false;
    }
    const int before = station->GoldBars;
    Click(station->b_Cash);
    co_await Wait(0.3f);
    co_return station->GoldBars > before;
}

BotTask BotPlayer::BeyondDesks() {
    Counter* vault = Vault();
    PlayerObjectHolderManager* hands = parts_.hands;
    if (!vault || !hands || Seated()) co_return false;
    // The bars' income on the generated-cash table goes to the vault.
    for (Counter* c : parts_.counters) {
        if (c->Department != Countertype::GeneratedCashTable ||
            c->Money < PlayerObjectHolderManager::kBundle)
            continue;
        if (Resting(&c->Money)) break;
        doing_ = "carrying the generated cash to the vault";
        const bool ok =
            co_await Carry(*c, *vault, c->Money - c->Money % PlayerObjectHolderManager::kBundle);
        if (!ok) Rest(&c->Money, 20.0f);
        co_return ok;
    }
    CashToGoldConversion* station = GoldStation();
    // The onboarding's own bar is bought as soon as the cash allows it.
    const float keep = Step() == kGoldStep ? 0.0f : kKeep;
    if (station && Step() >= kGoldStep && !Resting(station) &&
        station->CashAmount < CashToGoldConversion::kGoldCap &&
        Cash() >= static_cast<float>(CashToGoldConversion::PriceFor(station->GoldBars)) + keep) {
        const bool ok = co_await BuyGoldBar();
        if (!ok) Rest(station, 30.0f);
        co_return ok;
    }
    Atm* atm = Machine();
    GameManager* g = gm();
    if (atm && g && !atm->Islocked() && !Resting(atm) && hands->Money == 0 &&
        !SavingForOnboarding()) {
        const int room = atm->MoneyLimit - atm->Money;
        const int affordable = std::min(vault->Money, static_cast<int>(Cash() - kKeep));
        const int bundles = std::min(room, affordable) / PlayerObjectHolderManager::kBundle;
        if (bundles > 0) {
            doing_ = "picking cash for the ATM";
            co_await Hold(g->DepositPick, *vault, true, std::min(bundles, 4));
            const bool ok = co_await FillAtm();
            if (!ok) Rest(atm, 30.0f);
            co_return ok;
        }
    }
    co_return false;
}

}  // namespace vk
