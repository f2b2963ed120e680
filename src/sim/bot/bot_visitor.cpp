// The special visitor on the sofa, met as a player meets it: walk up, use it with the action
// button and answer its popup. The bot takes the offer on even visits and declines on odd
// ones, so both answers are played.

#include "customers/special_customer.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "sim/bot/bot_player.h"

namespace vk {

BotTask BotPlayer::MeetVisitor() {
    auto* visitor = scene().FindObjectOfType<SpecialCustomer>(true);
    if (!visitor || !visitor->isWaiting || visitor->isEngaged || Seated() || Resting(visitor))
        co_return false;
    // A visitor already declined is left to its countdown.
    if (visitorsDeclined_.contains(visitor->gameObject().id())) co_return false;

    doing_ = "meeting the visitor on the sofa";
    const bool used = co_await Use(visitor->gameObject());
    if (!used || !Shown(visitor->popupPanel)) {
        Rest(visitor, 10.0f);
        co_return used;
    }
    const bool accept = visitorsMet_ % 2 == 0;
    ++visitorsMet_;
    Button* answer = PanelButton(visitor->popupPanel, {accept ? "AcceptBtn" : "DeclineBtn"});
    if (!answer) {
        Note("the visitor's popup has no answer button");
        Rest(visitor, 30.0f);
        co_return false;
    }
    if (!accept) visitorsDeclined_.insert(visitor->gameObject().id());
    Click(answer);
    co_await Wait(0.3f);
    co_return true;
}

}  // namespace vk
