/*
 * Polls the holder once a frame after the updates and touches the panel and text only when the
 * amount differs from the one on show.
 */
#include "cash/carried_cash_readout.h"

#include <string>

#include "cash/player_object_holder_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace vk {

void CarriedCashReadout::LateUpdate() {
    // A missing or disabled holder counts as 0, which hides the panel.
    const int money = Holder && Holder->enabled() ? Holder->Money : 0;
    if (money == shown_) return;
    shown_ = money;
    if (Panel) Panel->SetActive(money > 0);
    if (Amount && money > 0) Amount->text = "$" + std::to_string(money);
}

void CarriedCashReadout::Reflect(TypeBuilder<CarriedCashReadout>& t) {
    t.field("Holder", &CarriedCashReadout::Holder)
        .field("Panel", &CarriedCashReadout::Panel)
        .field("Amount", &CarriedCashReadout::Amount);
}

}  // namespace vk
