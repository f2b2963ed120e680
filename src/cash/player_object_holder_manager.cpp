/*
 * Holds the player's carried stack: it turns held pick and drop buttons into repeated bundle
 * moves, stores the amount and keeps the tray display in step with it. Start binds the buttons,
 * loads the amount and draws it; from then on the button handlers only set a flag and a timer per
 * button, and Update reads them to call Pick or Drop. A changed amount arrives in ApplyMoney,
 * which saves, loads and redraws in that order. Events from the onboarding and the ATM desk set
 * the flags that Pick and Drop test.
 */
#include "cash/player_object_holder_manager.h"

#include <algorithm>
#include <string>

#include "cash/cash_links.h"
#include "cash/cash_tray_open_close.h"
#include "cash/counter.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/look_source.h"
#include "core/money_move.h"
#include "core/saved_numbers.h"
#include "platform/base/log.h"
#include "platform/core/first_part.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"

namespace vk {

using cash::SetShown;

namespace {

constexpr const char* kCashInHandKey = "CashInHand";
// The delivery video is offered once the player has learnt to carry cash, but not while
// the onboarding asks for bundles to be carried by hand.
constexpr int kDeliveryFromStep = 13;
// All three lie at or above kDeliveryFromStep, so the threshold alone would show the button; Load
// hides it again for them.
constexpr int kNoDeliverySteps[] = {14, 15, 19};
// The steps whose progress the carried cash counts.
constexpr int kWithdrawPickStep = 11;
constexpr int kWithdrawDropStep = 12;
constexpr int kAtmPickStep = 14;
constexpr int kGeneratedPickStep = 19;

}  // namespace

void PlayerObjectHolderManager::Awake() {
    EventBus& events = scene().events();
    // Tested when an event arrives, not when subscribing, so with several holders in the scene
    // only the first one found reacts.
    auto mine = [this] { return FirstPart<PlayerObjectHolderManager>(scene()) == this; };
    events.Subscribe<AtmDeskUnlocked>(this, [this, mine](const AtmDeskUnlocked&) {
        if (!mine()) return;
        PickCashForAtm = true;
        // The count starts over with the ATM step: 2 left from earlier picks would complete its
        // three bundles on the very next one.
        a = 0;
    });
    events.Subscribe<AtmCashPickWanted>(this, [this, mine](const AtmCashPickWanted&) {
        // Unlike the unlock above, this keeps the bundles already counted.
        if (mine()) PickCashForAtm = true;
    });
    events.Subscribe<AtmCashPickAsked>(this, [this, mine](const AtmCashPickAsked& e) {
        // The answer goes back through the event's pointer; a holder that is not the first leaves
        // the asker's value untouched.
        if (e.wanted && mine()) *e.wanted = PickCashForAtm;
    });
    events.Subscribe<OnboardingGuidanceRestored>(this,
                                                 [this, mine](const OnboardingGuidanceRestored& e) {
                                                     if (mine()) RestoreOnboardingFlags(e.step);
                                                 });
}

// Save writes only the carried amount, so these flags have to be rebuilt from the step. The step
// numbers are repeated as constants beside Pick and Drop, and the two sets must agree.
void PlayerObjectHolderManager::RestoreOnboardingFlags(int step) {
    // What the step was counting when the game was left.
    switch (step) {
        case kWithdrawPickStep:
            AddcashToWithDraw = true;
            break;
        case kWithdrawDropStep:
            // Lets the Drop that empties the stack complete the step.
            CashAdded = true;
            break;
        case kAtmPickStep:
            PickCashForAtm = true;
            a = 0;
            break;
        case kGeneratedPickStep:
            PickGenerated = true;
            break;
        default:
            break;
    }
}

void PlayerObjectHolderManager::Start() {
    BindHoldButtons();
    // Must come before the redraw, which works from Money.
    Load();
    UpdateCashBundles();
}

void PlayerObjectHolderManager::BindHoldButtons() {
    auto* gm = scene().Instance<GameManager>();
    if (!gm) {
        log().Warning(
            "PlayerObjectHolderManager: no GameManager; the pick and drop buttons "
            "are not bound");
        return;
    }
    // A button that is hidden or disabled while held runs its release, so no hold sticks.
    if (auto* pick = gm->DepositPick ? gm->DepositPick->GetComponent<Button>() : nullptr) {
        pick->onDown.AddListener([this] { OnPickPressed(); });
        pick->onUp.AddListener([this] { OnPickReleased(); });
    }
    // Each button is bound on its own: a missing object or Button component skips just that one.
    if (auto* drop = gm->DepositDrop ? gm->DepositDrop->GetComponent<Button>() : nullptr) {
        drop->onDown.AddListener([this] { OnDropPressed(); });
        drop->onUp.AddListener([this] { OnDropReleased(); });
    }
}

void PlayerObjectHolderManager::Update() {
    const float dt = deltaTime();
    if (pickpressed) {
        pickHoldTimer += dt;
        if (pickHoldTimer >= holdRepeatRate) {
            // Reset to zero rather than reduced by the rate, so a long frame moves one bundle: at
            // a rate of 0.2, a frame of 1.0 still gives a single Pick.
            pickHoldTimer = 0.0f;
            Pick();
        }
    }
    if (droppressed) {
        dropHoldTimer += dt;
        if (dropHoldTimer >= holdRepeatRate) {
            dropHoldTimer = 0.0f;
            Drop();
        }
    }
}

// A press starts the timer full, so the first bundle moves on the next frame.
void PlayerObjectHolderManager::OnPickPressed() {
    pickpressed = true;
    pickHoldTimer = holdRepeatRate;
}

void PlayerObjectHolderManager::OnPickReleased() {
    pickpressed = false;
    pickHoldTimer = 0.0f;
}

void PlayerObjectHolderManager::OnDropPressed() {
    droppressed = true;
    dropHoldTimer = holdRepeatRate;
}

void PlayerObjectHolderManager::OnDropReleased() {
    droppressed = false;
    dropHoldTimer = 0.0f;
}

void PlayerObjectHolderManager::Save() {
    SaveStore* store = services().store;
    if (!store) return;
    store->StoreInt(kCashInHandKey, Money);
    // Flushed on every save, so each bundle moved is written out at once.
    store->Flush();
}

// Also decides whether the delivery button shows, so it runs after every change of the amount and
// not just at the start.
void PlayerObjectHolderManager::Load() {
    const SaveStore* store = services().store;
    const int step = OnboardingStep();
    if (store && store->Contains(kCashInHandKey)) {
        // Whole bundles up to what the tray carries: no move of ours leaves less than
        // nothing, a part bundle or more than the limit.
        Money = LoadSavedInt(*this, kCashInHandKey, 0,
                             SavedIntRange{0, std::max(MoneyLimit, 0), kBundle});
        SetShown(Delivery_button, Money >= kBundle && step >= kDeliveryFromStep);
    } else {
        Money = 0;
        SetShown(Delivery_button, false);
    }
    // Has to follow the threshold test above, which would otherwise show the button again.
    for (int s : kNoDeliverySteps) {
        if (step == s) SetShown(Delivery_button, false);
    }
}

void PlayerObjectHolderManager::UpdateCashBundles() {
    // Whole bundles only: 1500 gives 3, so entries 0 to 2 are shown and the rest hidden.
    const int bundles = Money / kBundle;
    for (std::size_t i = 0; i < CashBundles.size(); ++i) {
        SetShown(CashBundles[i], static_cast<int>(i) < bundles);
    }
    auto* tray = Cashtray ? Cashtray->GetComponent<CashTray_openClose>() : nullptr;
    if (!tray) return;
    if (Money >= kBundle) {
        tray->Open();
    } else {
        tray->Close();
    }
}

// Sets the stack to `money` against the outside: the caller moves the other side itself.
void PlayerObjectHolderManager::StoreCarried(int money) {
    // Widened before subtracting so the difference cannot overflow an int. With 1500 carried, a
    // target of 1000 gives -500, and 500 moves out.
    const std::int64_t delta = std::int64_t{money} - Money;
    if (delta == 0) {
        // Nothing moves, but the amount is still saved and the tray redrawn.
        ApplyMoney(0);
    } else if (delta > 0) {
        // The null side stands for the outside; the amount passed is positive either way, and the
        // argument order gives the direction.
        MoveMoney(scene(), nullptr, this, delta, MoneyReason::Carry);
    } else {
        MoveMoney(scene(), this, nullptr, -delta, MoneyReason::Carry);
    }
}

void PlayerObjectHolderManager::ApplyMoney(std::int64_t delta) {
    // MoveMoney keeps the result within 0..MoneyLimit, which is an int.
    Money = static_cast<int>(Money + delta);
    // Must precede Load, which reads the stored amount back into Money and would otherwise undo
    // the change.
    Save();
    Load();
    UpdateCashBundles();
}

GameObject* PlayerObjectHolderManager::LookedAt() const {
    auto* ray = GetComponent<LookSource>();
    // A look source on this object wins; the scene is searched only when it has none.
    if (!ray) ray = scene().FindObjectOfType<LookSource>(true);
    GameObject* item = ray ? ray->LookedAtObject() : nullptr;
    if (!item || item->IsDestroyed()) return nullptr;
    return item;
}

Counter* PlayerObjectHolderManager::CounterInView() const {
    // Only a cash tray offers its counter: looking at a desk's seat must not pick from it.
    GameObject* item = LookedAt();
    if (!item || item->name != "CashTray") return nullptr;
    // The Counter sits on the tray's parent, so a tray without a parent offers none.
    Transform* desk = item->transform().parent();
    return desk ? desk->gameObject().GetComponent<Counter>() : nullptr;
}

void PlayerObjectHolderManager::SetButtonShown(bool pickButton, bool shown) {
    auto* gm = scene().Instance<GameManager>();
    if (gm) SetShown(pickButton ? gm->DepositPick : gm->DepositDrop, shown);
}

void PlayerObjectHolderManager::Reflect(TypeBuilder<PlayerObjectHolderManager>& t) {
    using P = PlayerObjectHolderManager;
    // The hold timers are private and go out read-only through their getters.
    t.field("Money", &P::Money)
        .field("MoneyLimit", &P::MoneyLimit)
        .field("CashBundles", &P::CashBundles)
        .field("Cashtray", &P::Cashtray)
        .field("Delivery_button", &P::Delivery_button)
        .field("holdRepeatRate", &P::holdRepeatRate)
        .field("pickpressed", &P::pickpressed)
        .field("droppressed", &P::droppressed)
        .readonly("pickHoldTimer", [](const P& p) { return p.pickHoldTime(); })
        .readonly("dropHoldTimer", [](const P& p) { return p.dropHoldTime(); })
        .field("AddcashToWithDraw", &P::AddcashToWithDraw)
        .field("CashAdded", &P::CashAdded)
        .field("PickCashForAtm", &P::PickCashForAtm)
        .field("PickGenerated", &P::PickGenerated)
        .field("a", &P::a)
        .op("OnPickPressed", &P::OnPickPressed)
        .op("OnPickReleased", &P::OnPickReleased)
        .op("OnDropPressed", &P::OnDropPressed)
        .op("OnDropReleased", &P::OnDropReleased)
        .op("Pick", &P::Pick)
        .op("Drop", &P::Drop)
        .op("DropCashInAtm", &P::DropCashInAtm)
        .op("DeliverCash", &P::DeliverCash)
        .op("Save", &P::Save)
        .op("Load", &P::Load)
        .op("UpdateCashBundles", &P::UpdateCashBundles)
        .op("TriggerTheifs", &P::TriggerTheifs);
}

}  // namespace vk
