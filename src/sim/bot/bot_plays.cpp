// What the bot does next: close what is in the way, end the day when the game offers it,
// take the first minutes' steps, then serve, carry and grow the bank.

#include <algorithm>

#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_manager.h"
#include "core/level_bar_handling.h"
#include "core/store_purchase.h"
#include "core/timer_and_health_manager.h"
#include "customers/customer_manager.h"
#include "customers/door_scanner.h"
#include "platform/core/first_part.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"
#include "platform/ui/button.h"
#include "sim/bot/bot_player.h"
#include "staff/employees_manager.h"

namespace vk {
namespace {

constexpr int kCleaningStep = 1;
constexpr int kSignStep = 3;
constexpr int kHireStep = 17;
// Cash the bot keeps in hand before it buys anything.
constexpr float kReserve = 300.0f;
// A drawer that takes customers' money is emptied once it holds this much of its limit.
constexpr float kEmptyAt = 0.95f;
// A paying drawer is refilled below this.
constexpr int kRefillBelow = 1000;
// How long after 10:00 PM the bot keeps trying to serve the last customers itself.
constexpr std::int64_t kClearAfterFrames = 40 * 60;

// A desk the player empties into the vault, and one the player refills from it.
bool TakesMoney(Countertype d) {
    return PaysIn(d);
}

bool PaysMoney(Countertype d) {
    return PaysOut(d);
}

int Waiting(Scene& scene, Countertype d) {
    auto* m = scene.Instance<CustomerManager>();
    const CustomerManager::Queue* q = m ? m->QueueOf(d) : nullptr;
    return q ? static_cast<int>(q->size()) : 0;
}

}  // namespace

BotTask BotPlayer::Play() {
    doing_ = "waiting for the bank to start";
    co_await Wait(1.0f);
    while (true) {
        // One step a turn; a turn that did nothing waits a little.
        bool did = co_await Dismiss();
        if (!did) {
            did = co_await MeetVisitor();
        }
        if (!did) {
            did = co_await DayEnd();
        }
        // The guided steps come before the chores: each waits on the player alone.
        if (!did) {
            did = co_await Onboard();
        }
        if (!did) {
            did = co_await Chores();
        }
        if (!did) {
            did = co_await WatchForCash();
        }
        if (!did) {
            did = co_await Work();
        }
        if (!did) {
            doing_ = "idle";
            co_await Wait(0.5f);
        }
    }
    co_return false;
}

BotTask BotPlayer::Dismiss() {
    GameManager* g = gm();
    if (!g) co_return false;
    // The level-up panel: the prize wheel needs a video; the bot declines, which still
    // applies the level's unlocks.
    if (LevelBarHandling* levels = parts_.levels; levels && Shown(levels->LevelUp_Panle)) {
        doing_ = "closing the level-up panel";
        Button* b = PanelButton(levels->LevelUp_Panle, {"NoThanksBtn", "CloseBtn"});
        if (!b) {
            // Its buttons may come up a moment after the panel.
            co_await Wait(0.25f);
            co_return true;
        }
        Click(b);
        co_await Wait(0.2f);
        co_return true;
    }
    GameObject* panels[] = {
        g->panels.Level1_Panel,      g->panels.Level2_Panel,    g->panels.Level3_Panel,
        g->panels.Level4_Panel,      g->panels.Level5_Panel,    g->panels.Level6_Panel,
        g->panels.Level7_Panel,      g->panels.Level8_Panel,    g->panels.Level9_Panel,
        g->panels.Level10_Panel,     g->panels.Congratulation,  g->panels.VideoNotAvailible,
        g->panels.NotEnogh_Diamonds, g->panels.HirePanel_Panel, g->Ticket_Panel};
    // A drawer that refused for its limit offers a raise; the bot carries the cash off instead.
    for (Counter* c : parts_.counters) {
        if (!Shown(c->LimitIncreasePopup)) continue;
        doing_ = "closing the limit offer of " + c->gameObject().name;
        if (Button* close = PanelButton(c->LimitIncreasePopup, {"CloseBtn"});
            close && Click(close)) {
            co_await Wait(0.2f);
            co_return true;
        }
        Note("no way to close " + c->LimitIncreasePopup->Path());
        break;
    }
    for (GameObject* p : panels) {
        if (!Shown(p)) continue;
        doing_ = "closing " + p->name;
        Button* b = PanelButton(p, {"CloseBtn", "OkBtn", "NoThanksBtn"});
        if (!b) b = PanelButton(p, {});
        if (b && Click(b)) {
            co_await Wait(0.2f);
            co_return true;
        }
        Note("no way to close " + p->Path());
    }
    co_return false;
}

BotTask BotPlayer::DayEnd() {
    TimerAndHealthManager* clock = parts_.clock;
    if (!clock) co_return false;
    if (Pressable(clock->b_EndDay)) {
        doing_ = "ending the day";
        Click(clock->b_EndDay);
        co_await Wait(0.5f);
        co_return true;
    }
    if (Button* next = ButtonOf(clock->NextDay_Btn); Shown(clock->NextDay_Btn) && Pressable(next)) {
        doing_ = "starting the next day";
        Click(next);
        co_await Wait(0.5f);
        co_return true;
    }
    // The clock is up and customers still wait: past a while the bot takes the evening's
    // clear-all video rather than keep the day open for ever (an empty drawer, no cash).
    if (clock->DayEnd) {
        if (timeUpFrame_ < 0) timeUpFrame_ = frame_;
        GameManager* g = gm();
        Button* clearAll = g ? ButtonOf(g->panels.b_instant_dayend) : nullptr;
        if (frame_ - timeUpFrame_ > kClearAfterFrames && Pressable(clearAll)) {
            doing_ = "clearing the last customers by video";
            Note("cleared customers it could not serve by the evening's video");
            if (Seated()) {
                co_await Stand();
            }
            Click(clearAll);
            co_await Wait(0.5f);
            co_return true;
        }
    } else {
        timeUpFrame_ = -1;
    }
    // Between the summary and the new day the bank waits on its own panels.
    if (clock->timeInMinutes >= TimerAndHealthManager::totalMinutesInDay && !clock->isTime &&
        !Seated()) {
        doing_ = "waiting for the next day";
        co_await Wait(0.25f);
        co_return true;
    }
    co_return false;
}

BotTask BotPlayer::Onboard() {
    GameManager* g = gm();
    // While thieves are in, the game holds the controls; the chores wait them out.
    if (!g || RobberyUnderWay()) co_return false;
    const int step = Step();
    if (step == kCleaningStep) {
        const bool swept = co_await SweepSpots(true);
        co_return swept;
    }
    if (!g->TicketM) {
        if (g->Check) co_return false;
        const bool bought = co_await BuyTicketMachine();
        co_return bought;
    }
    auto* manager = scene().Instance<CustomerManager>();
    TimerAndHealthManager* clock = parts_.clock;
    const bool dayOver = clock && (clock->DayEnd || clock->timeInMinutes >= 700.0f);
    if (step == kSignStep || (manager && !manager->allowCustomers && !dayOver)) {
        const bool opened = co_await OpenBank();
        co_return opened;
    }
    DoorScanner* scanner = parts_.scanner;
    if (scanner && !scanner->Scan) {
        const bool scanned = co_await ScanIn();
        co_return scanned;
    }
    const bool carried = co_await OnboardCash();
    co_return carried;
}

BotTask BotPlayer::Work() {
    if (Seated()) {
        // Seated at start-up or by an earlier step: find which desk and go on there.
        for (Countertype d : kCustomerDepartments) {
            if (Waiting(scene(), d) > 0) {
                const bool served = co_await Serve(d);
                co_return served;
            }
        }
        const bool up = co_await Stand();
        co_return up;
    }
    Counter* vault = Vault();
    GameManager* g = gm();
    // Cash still in hand (a carry cut short, a save resumed) goes to the vault first: no desk
    // seats a player who holds cash.
    if (PlayerObjectHolderManager* hands = parts_.hands;
        hands && vault && g && hands->Money >= 500 && !Resting(hands)) {
        doing_ = "taking the cash in hand to the vault";
        const bool ok = co_await Hold(g->DepositDrop, *vault, false, hands->Money / 500);
        if (!ok) Rest(hands, 20.0f);
        co_return ok;
    }
    // Drawers first: a full drawer turns customers away, an empty one cannot pay them.
    for (Counter* c : parts_.counters) {
        if (!vault || c->Islocked() || !TrayOf(*c)) continue;
        if (Resting(&c->Money)) continue;
        const bool blocked = drawerBlocked_.count(c) != 0;
        if (TakesMoney(c->Department) && c->Money >= 500 &&
            (blocked ||
             c->Money >= static_cast<int>(kEmptyAt * static_cast<float>(c->MoneyLimit)))) {
            const bool ok = co_await Carry(*c, *vault, c->Money - c->Money % 500);
            if (ok) drawerBlocked_.erase(c);
            if (!ok) Rest(&c->Money, 20.0f);
            co_return ok;
        }
        // A bundle out of the vault is the player's own cash: it needs as much cash in hand.
        const int affordable =
            static_cast<int>(std::min<std::int64_t>(std::max(vault->Money, 0), Cash()));
        if (PaysMoney(c->Department) && (c->Money < kRefillBelow || blocked) &&
            affordable >= (blocked ? 500 : 1000)) {
            const int room = c->MoneyLimit - c->Money;
            const int want = std::min({room - room % 500, 3000, affordable - affordable % 500});
            if (want >= 500) {
                const bool ok = co_await Carry(*vault, *c, want);
                if (ok) drawerBlocked_.erase(c);
                if (!ok) Rest(&c->Money, 20.0f);
                co_return ok;
            }
        }
    }
    // A paying desk waits for cash the vault does not have: the deposit drawers have it.
    if (!drawerBlocked_.empty()) {
        for (Counter* c : parts_.counters) {
            if (!vault || c->Islocked() || !TrayOf(*c) || !TakesMoney(c->Department)) continue;
            if (c->Money < 500 || Resting(&c->Money)) continue;
            const bool ok = co_await Carry(*c, *vault, c->Money - c->Money % 500);
            if (!ok) Rest(&c->Money, 20.0f);
            co_return ok;
        }
    }
    const bool beyond = co_await BeyondDesks();
    if (beyond) co_return true;
    // Growth: the next desk the level allows, then cashiers. Paying desks keep a float.
    int payingDesks = 0;
    for (Counter* c : parts_.counters) {
        if (PaysMoney(c->Department) && !c->Islocked()) ++payingDesks;
    }
    const float reserve = kReserve + 1000.0f * static_cast<float>(payingDesks);
    for (Counter* c : parts_.counters) {
        if (c->ForStaffUseOnly || !c->Islocked() || Level() < c->UnlockAtLevel) continue;
        // The onboarding opens the withdrawal desk itself; the others wait until it is done.
        if (SavingForOnboarding() && c->Department != Countertype::WithDraw) continue;
        if (Resting(&c->locked)) continue;
        if (Cash() >= static_cast<float>(c->CounterPrize) + reserve) {
            const bool ok = co_await Unlock(*c);
            if (!ok) Rest(&c->locked, 30.0f);
            co_return ok;
        }
    }
    for (Counter* c : parts_.counters) {
        if (c->ForStaffUseOnly || c->Islocked() || c->Hired || c->HireAtLevel <= 0) continue;
        if (c->Department == Countertype::Investment) continue;
        if (Level() < c->HireAtLevel || Resting(&c->Hired)) continue;
        // The first cashier is the onboarding's step; a hire before it would leave it waiting.
        if (Step() < kHireStep) continue;
        if (Cash() >= static_cast<float>(c->EmployeeCost) + reserve) {
            const bool ok = co_await Hire(*c);
            if (!ok) Rest(&c->Hired, 30.0f);
            co_return ok;
        }
    }
    // Customers: the longest queue at a desk nobody serves.
    Countertype best = Countertype::BankVault;
    int most = 0;
    for (Countertype d : kCustomerDepartments) {
        Counter* c = DeskCounter(d);
        if (!c || c->Islocked() || c->Hired || c->Block || Resting(&c->Department)) continue;
        if (drawerBlocked_.count(c)) continue;  // nothing to serve with until it is refilled
        const int n = Waiting(scene(), d);
        if (n > most) {
            most = n;
            best = d;
        }
    }
    if (most > 0) {
        Counter* desk = DeskCounter(best);
        const bool sat = co_await Sit(best);
        if (!sat) {
            Rest(&desk->Department, 20.0f);
            co_return false;
        }
        const bool served = co_await Serve(best);
        co_return served;
    }
    // Nothing waits: empty what has piled up, so the next rush finds room.
    for (Counter* c : parts_.counters) {
        if (!vault || c->Islocked() || !TrayOf(*c) || !TakesMoney(c->Department)) continue;
        if (Resting(&c->Money)) continue;
        if (c->Money >= 1000) {
            const bool ok = co_await Carry(*c, *vault, c->Money - c->Money % 500);
            if (!ok) Rest(&c->Money, 20.0f);
            co_return ok;
        }
    }
    co_return false;
}

}  // namespace vk
