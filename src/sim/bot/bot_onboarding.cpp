// The onboarding's later steps as a player follows its task line: bundles from the vault to the
// withdrawal desk, to the ATM, the generated-cash table. The earlier steps (cleaning, the ticket
// machine, the sign, the scan, the first deposits) come out of the ordinary play.

#include <algorithm>

#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_manager.h"
#include "platform/core/scene.h"
#include "sim/bot/bot_player.h"

namespace vk {
namespace {

constexpr int kBundle = 500;
constexpr int kWithdrawBundlesStep = 11;
constexpr int kWithdrawBundles = 6;

}  // namespace

BotTask BotPlayer::FollowOnboarding() {
    const int step = Step();
    PlayerObjectHolderManager* hands = parts_.hands;
    Counter* vault = Vault();
    if (!hands || !vault || Seated()) co_return false;

    if (step == kWithdrawBundlesStep) {
        Counter* withdraw = DeskCounter(Countertype::WithDraw);
        if (!withdraw || withdraw->Islocked() || Resting(&hands->AddcashToWithDraw))
            co_return false;
        // Six bundles at once out of the vault: each is the player's own cash too.
        const std::int64_t want = static_cast<std::int64_t>(kWithdrawBundles) * kBundle;
        if (Cash() < want || vault->Money < want ||
            hands->MoneyLimit - hands->Money < static_cast<int>(want))
            co_return false;
        doing_ = "taking six bundles from the vault to the withdrawal desk";
        const bool ok = co_await Carry(*vault, *withdraw, static_cast<int>(want));
        if (!ok) Rest(&hands->AddcashToWithDraw, 20.0f);
        co_return ok;
    }
    co_return false;
}

}  // namespace vk
