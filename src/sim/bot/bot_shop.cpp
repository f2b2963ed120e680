// The shop's cash video, watched as a player short of cash does when a guided step asks for
// more than the bank has earned yet (six bundles, a cashier, the first gold bar).

#include <algorithm>

#include "cash/cash_to_gold_conversion.h"
#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "sim/bot/bot_player.h"

namespace vk {
namespace {

// How long a guided step may wait on cash before the bot turns to the shop.
constexpr std::int64_t kPatienceFrames = 30 * 60;

}  // namespace

std::int64_t BotPlayer::CashTheStepNeeds() const {
    switch (Step()) {
        case 11:
            return 6 * PlayerObjectHolderManager::kBundle;
        case 14:
            return 3 * PlayerObjectHolderManager::kBundle;
        case 17: {
            std::int64_t cheapest = 0;
            for (const Counter* c : parts_.counters) {
                if (c->ForStaffUseOnly || c->Islocked() || c->Hired || c->HireAtLevel <= 0)
                    continue;
                if (Level() < c->HireAtLevel) continue;
                if (cheapest == 0 || c->EmployeeCost < cheapest) cheapest = c->EmployeeCost;
            }
            return cheapest;
        }
        case 18: {
            const CashToGoldConversion* station = GoldStation();
            return station ? CashToGoldConversion::PriceFor(station->GoldBars) : 0;
        }
        default:
            return 0;
    }
}

BotTask BotPlayer::WatchForCash() {
    GameManager* g = gm();
    const Counter* vault = Vault();
    const std::int64_t needed = CashTheStepNeeds();
    if (!g || !vault || needed <= 0 || Seated()) co_return false;
    if (frame_ - stepSince_ < kPatienceFrames || Resting(&stepSince_)) co_return false;
    // Vault picks take the vault's cash and the cash total together.
    if (std::min<std::int64_t>(Cash(), vault->Money) >= needed) co_return false;
    GameObject* opener = scene().Find("ShopBtn");
    Button* open = ButtonOf(opener);
    if (!Pressable(open)) co_return false;
    doing_ = "watching the shop's cash video for the guided step";
    Rest(&stepSince_, 10.0f);
    Click(open);
    co_await WaitUntil([this, g] { return Shown(g->panels.shop); }, 1.0f);
    Button* watch = nullptr;
    if (GameObject* offer = Shown(g->panels.shop) ? scene().Find("Offer_2000Cash") : nullptr) {
        watch = PanelButton(offer, {"WatchBtn"});
    }
    if (!watch) {
        Note("the shop offered no cash video");
        if (Button* close = PanelButton(g->panels.shop, {"CloseBtn"})) Click(close);
        co_return false;
    }
    const std::int64_t before = Cash();
    Click(watch);
    co_await WaitUntil([this, before] { return Cash() > before; }, 15.0f);
    if (Cash() <= before) {
        Note("the shop's cash video brought nothing");
        co_return false;
    }
    Note("watched the shop's cash video while a guided step waited for cash");
    co_return true;
}

}  // namespace vk
