// Carrying cash: look at one tray and hold the pick button, walk, look at the other tray and
// hold the drop button.

#include <algorithm>
#include <cstdlib>

#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "sim/bot/bot_player.h"
#include "sim/lib/button_actions.h"

namespace vk {
namespace {

// The hold repeats every 0.2 s; a little more per bundle, and a margin.
constexpr float kSecondsPerBundle = 0.25f;
// Holds at one tray before the bot gives up on the rest.
constexpr int kHoldRounds = 4;

}  // namespace

BotTask BotPlayer::Hold(GameObject* buttonObject, Counter& at, bool pick, int bundles) {
    GameObject* tray = TrayOf(at);
    PlayerObjectHolderManager* hands = parts_.hands;
    Button* button = ButtonOf(buttonObject);
    if (!tray || !hands || !button) co_return false;
    const int start = hands->Money;
    const int goal =
        pick ? std::min(hands->MoneyLimit, start + bundles * PlayerObjectHolderManager::kBundle)
             : std::max(0, start - bundles * PlayerObjectHolderManager::kBundle);
    auto reached = [hands, goal, pick] {
        return pick ? hands->Money >= goal : hands->Money <= goal;
    };
    // Something may come between the eyes and the tray mid-hold (a vault door sliding back):
    // a player looks again and holds on, as long as each hold moves something.
    for (int round = 0; round < kHoldRounds && !reached(); ++round) {
        const int before = hands->Money;
        const bool near = co_await Approach(*tray);
        if (!near) break;
        co_await WaitUntil([this, button] { return Pressable(button); }, 0.5f);
        if (!Pressable(button)) break;
        std::string error;
        if (!PressButtonDown(*button, error)) {
            Note("holding " + buttonObject->name + " failed: " + error);
            break;
        }
        const int left = std::abs(goal - hands->Money) / PlayerObjectHolderManager::kBundle;
        const float seconds = static_cast<float>(left) * kSecondsPerBundle + 0.5f;
        co_await WaitUntil(
            [this, button, tray, reached] {
                return reached() || !Shown(&button->gameObject()) || !Looking(*tray);
            },
            seconds);
        if (button->IsHeld()) ReleaseButton(*button, error);
        co_await Frame();
        if (hands->Money == before) break;
    }
    co_return hands->Money != start;
}

BotTask BotPlayer::Deliver() {
    PlayerObjectHolderManager* hands = parts_.hands;
    Button* button = hands ? ButtonOf(hands->Delivery_button) : nullptr;
    if (!button || !Pressable(button) || Resting(button)) co_return false;
    const int start = hands->Money;
    if (!Click(button)) co_return false;
    // The sponsor break comes first; the stack goes once it has been watched.
    co_await WaitUntil([hands, start] { return hands->Money != start; }, 15.0f);
    if (hands->Money == start) {
        Note("the delivery video brought nothing to the vault");
        Rest(button, 60.0f);
        co_return false;
    }
    Note("carried cash went to the vault by the delivery video");
    co_return true;
}

BotTask BotPlayer::Carry(Counter& from, Counter& to, int amount) {
    GameManager* g = gm();
    PlayerObjectHolderManager* hands = parts_.hands;
    if (!g || !hands || amount < PlayerObjectHolderManager::kBundle) co_return false;
    doing_ = "carrying cash from " + from.gameObject().name + " to " + to.gameObject().name;
    if (Seated()) {
        const bool up = co_await Stand();
        if (!up) co_return false;
    }
    const int room = hands->MoneyLimit - hands->Money;
    const int bundles = std::min(amount, room) / PlayerObjectHolderManager::kBundle;
    if (bundles > 0) {
        co_await Hold(g->DepositPick, from, true, bundles);
    }
    if (hands->Money < PlayerObjectHolderManager::kBundle) co_return false;
    if (&to == Vault() && ++vaultCarries_ % 2 == 0) {
        const bool delivered = co_await Deliver();
        if (delivered) co_return true;
    }
    // Whatever is in hand goes to the destination, also what an earlier carry left there.
    const bool dropped =
        co_await Hold(g->DepositDrop, to, false, hands->Money / PlayerObjectHolderManager::kBundle);
    if (hands->Money >= PlayerObjectHolderManager::kBundle) {
        // The destination could not take it all; the rest goes to the vault, which can.
        Counter* vault = Vault();
        if (vault && &to != vault) {
            co_await Hold(g->DepositDrop, *vault, false,
                          hands->Money / PlayerObjectHolderManager::kBundle);
        }
    }
    co_return dropped;
}

}  // namespace vk
