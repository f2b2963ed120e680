// The bank's chores as a player does them: walking onto each dirty spot and pressing the clean
// button, hiring the cleaner once the cash allows it, and the guards after a robbery; and
// keeping still while thieves are in the bank.

#include <cmath>
#include <limits>

#include "cash/counter.h"
#include "core/game_manager.h"
#include "core/score_manager.h"
#include "core/timer_and_health_manager.h"
#include "customers/customer_manager.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/physics/box_collider.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "sim/bot/bot_player.h"
#include "staff/cleaning.h"
#include "staff/cleaning_manager.h"
#include "staff/security_hire.h"
#include "staff/theif_manager.h"
#include "staff/trash_manager.h"

namespace vk {
namespace {

// Cash the bot keeps after a hire.
constexpr float kHireReserve = 2000.0f;
// Passed to WalkTo for dirty spots and hire stations alike, so changing it moves where the bot
// stops for all three chores.
constexpr float kOnSpot = 0.3f;
// Serves twice in Chores: the least a desk must hold to be picked, and the amount carried from it.
// A desk with 1499 is passed over, one with 1500 is emptied of exactly that.
constexpr int kBaitCarry = 1500;
// Game minutes after opening (8:00 PM) from which dirt is swept even with customers waiting.
constexpr float kSweepAnywayFrom = 600.0f;

bool Sweepable(const Cleaning& spot, bool onboarding) {
    if (!spot.isActiveAndEnabled() || spot.sweeping() || spot.IsDestroyed()) return false;
    // The two modes never share a spot: with onboarding true only spots whose GeneratedCheckpoint
    // is false pass, and with onboarding false only those where it is true.
    if (spot.GeneratedCheckpoint == onboarding) return false;
    const auto* box = spot.gameObject().GetComponent<BoxCollider>();
    return box && box->enabled();
}

}  // namespace

// Holds back sweeping while a customer stands at a desk the bot itself would have to serve. A
// missing customer manager counts as nobody waiting.
bool BotPlayer::CustomersWaiting() const {
    // Late in the day the bank is swept whatever waits, so the day end finds it clean.
    const TimerAndHealthManager* clock = parts_.clock;
    if (clock && clock->timeInMinutes >= kSweepAnywayFrom) return false;
    const auto* customers = scene().Instance<CustomerManager>();
    if (!customers) return false;
    for (Countertype d : kCustomerDepartments) {
        const Counter* desk = DeskCounter(d);
        // Locked desks and desks with someone hired are left out, so a queue there never delays
        // the sweeping.
        if (!desk || desk->Islocked() || desk->Hired) continue;
        const CustomerManager::Queue* q = customers->QueueOf(d);
        if (q && !q->empty()) return true;
    }
    return false;
}

bool BotPlayer::RobberyUnderWay() const {
    const auto* thieves = scene().Instance<TheifManager>();
    return thieves && thieves->robberyUnderWay();
}

bool BotPlayer::RobberyBait() const {
    const auto* thieves = scene().Instance<TheifManager>();
    return thieves && !thieves->RoberyOnceAday && !thieves->isEmployeHired &&
           thieves->Day_IS_Even() && thieves->VaultHasCash();
}

// Turns the manager's running totals into additions to the bot's own. With 1 robbery seen and 3
// reported, 2 are added and the mark moves to 3, so calling again without a change adds nothing.
// Robberies and stolen money keep separate marks because either total can rise alone.
void BotPlayer::WatchRobberies() {
    const auto* thieves = scene().Instance<TheifManager>();
    if (!thieves) return;
    if (thieves->robberies() > seenRobberies_) {
        robberies_ += thieves->robberies() - seenRobberies_;
        seenRobberies_ = thieves->robberies();
    }
    if (thieves->stolenTotal() > seenStolen_) {
        stolen_ += thieves->stolenTotal() - seenStolen_;
        seenStolen_ = thieves->stolenTotal();
    }
}

// Does at most one chore per call, in order of urgency: the popup, a robbery in progress, dirt,
// the bait carry, then the hires. A chore that reports false lets the next one be tried, except
// during a robbery and after a bait carry, which end the call either way.
BotTask BotPlayer::Chores() {
    if (auto* thieves = scene().Instance<TheifManager>(); thieves && Shown(thieves->Popuphire)) {
        doing_ = "closing the guards' invitation";
        if (Button* ok = PanelButton(thieves->Popuphire, {"CloseBtn"}); ok && Click(ok)) {
            co_await Wait(0.2f);
            co_return true;
        }
    }
    if (RobberyUnderWay()) {
        // The game holds the controls while the thieves are in; the bot waits like a player.
        doing_ = "watching the robbery";
        // A seated bot gives up the step at once, without using a frame; only a standing one
        // spends the half second here.
        if (Seated()) co_return false;
        co_await Wait(0.5f);
        co_return true;
    }
    const auto* manager = scene().Instance<CleaningManager>();
    if (manager && !manager->Trash.empty() && !CustomersWaiting()) {
        const bool swept = co_await SweepSpots(false);
        if (swept) co_return true;
    }
    // The bait has no object of its own to rest on, so the address of robberies_ serves as the
    // key; its changing value does not matter.
    if (RobberyBait() && !Resting(&robberies_)) {
        // A player carrying a paying desk's float back to the vault on a robbery day: three
        // bundles off a desk, the kind of pick that lets thieves in.
        Counter* vault = Vault();
        for (Counter* c : parts_.counters) {
            if (!vault || c->Islocked() || !TrayOf(*c) || c->Money < kBaitCarry) continue;
            if (c->Department != Countertype::WithDraw && c->Department != Countertype::GiveLoan)
                continue;
            // The rest is set before the carry, so a carry that fails also holds off the next
            // attempt.
            Rest(&robberies_, 60.0f);
            Note("carried a paying desk's float to the vault on a robbery day");
            const bool ok = co_await Carry(*c, *vault, kBaitCarry);
            co_return ok;
        }
    }
    // HireCleaner reports true once it has pressed the button, even if the hire did not take, so
    // the guards then wait for a later call.
    const bool hiredCleaner = co_await HireCleaner();
    if (hiredCleaner) co_return true;
    const bool hiredGuards = co_await HireGuards();
    co_return hiredGuards;
}

BotTask BotPlayer::SweepSpots(bool onboarding) {
    // The nearest spot first, as a player walks the hall.
    Cleaning* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const Vec3 at = PlayerPosition();
    for (Cleaning* spot : scene().FindObjectsOfType<Cleaning>()) {
        if (!Sweepable(*spot, onboarding) || Resting(spot)) continue;
        const Vec3 d = spot->transform().position() - at;
        // Height is ignored: an offset of 3 in x, 5 in y and 4 in z counts as a distance of 5. On
        // a tie the spot found first stays.
        const float distance = std::sqrt(d.x * d.x + d.z * d.z);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = spot;
        }
    }
    if (!best) {
        if (onboarding) Note("no dirty spot to sweep for the onboarding's cleaning step");
        co_return false;
    }
    if (Seated()) {
        const bool stood = co_await Stand();
        if (!stood) co_return false;
    }
    const bool swept = co_await SweepSpot(*best);
    co_return swept;
}

// The walk and the waits span many frames in which the spot may be destroyed, so its id and
// position are copied first, and afterwards the object is looked up by id before anything relies
// on it.
BotTask BotPlayer::SweepSpot(Cleaning& spot) {
    doing_ = "sweeping " + spot.gameObject().name;
    const std::uint64_t id = spot.gameObject().id();
    const Vec3 goal = spot.transform().position();
    co_await WalkTo(goal, kOnSpot);
    GameManager* g = gm();
    Button* clean = g ? ButtonOf(g->Cleaning_Btn) : nullptr;
    co_await WaitUntil([this, clean] { return Pressable(clean); }, 1.0f);
    GameObject* still = scene().FindById(id);
    if (!still || still->IsDestroyed() || !Pressable(clean)) {
        Note("the clean button did not come up on a dirty spot");
        // Only a spot that still exists is rested, which makes SweepSpots choose another one
        // meanwhile; a destroyed spot will not be found again anyway.
        if (still && !still->IsDestroyed()) Rest(&spot, 10.0f);
        co_return false;
    }
    Click(clean);
    co_await WaitUntil(
        [this, id] {
            // Looked up anew at each check, so a spot that vanishes or loses its Cleaning ends the
            // wait just as a finished sweep does.
            GameObject* o = scene().FindById(id);
            const Cleaning* c = o && !o->IsDestroyed() ? o->GetComponent<Cleaning>() : nullptr;
            return !c || !c->sweeping();
        },
        6.0f);
    ++swept_;
    co_return true;
}

BotTask BotPlayer::HireCleaner() {
    auto* trash = scene().Instance<TrashManager>();
    if (!trash || trash->isEmployeHired || Seated() || SavingForOnboarding()) co_return false;
    // The cash must exceed price plus reserve: at a price of 1000, 3000 is refused and 3001 is
    // enough.
    if (Cash() <= static_cast<float>(trash->cleanerEmployeeP) + kHireReserve) co_return false;
    GameObject* station = scene().Find("CleanerStation");
    auto* hire = station ? station->GetComponent<HireSecurity>() : nullptr;
    if (!hire || !hire->Popup || Resting(trash)) co_return false;
    doing_ = "hiring the cleaner";
    co_await WalkTo(station->transform().position(), kOnSpot);
    Button* button = PanelButton(hire->Popup, {"HireBtn"});
    if (!button) {
        Note("the cleaner's hire button did not come up at its station");
        Rest(trash, 60.0f);
        co_return false;
    }
    Click(button);
    co_await Wait(0.3f);
    // Success is read from the manager's flag, not from the click. Without a hire the manager is
    // rested, which keeps the bot from walking straight back to the station.
    if (!trash->isEmployeHired) Rest(trash, 60.0f);
    co_return true;
}

BotTask BotPlayer::HireGuards() {
    auto* thieves = scene().Instance<TheifManager>();
    if (!thieves || thieves->isEmployeHired || Seated() || Resting(thieves) ||
        SavingForOnboarding())
        co_return false;
    GameObject* station = thieves->HiringSecurityCheckPoint;
    if (!Shown(station)) co_return false;
    const Counter* vault = Vault();
    // Unlike the cleaner's check, cash equal to price plus reserve is enough here. The vault only
    // has to exist; its own money is not compared.
    if (!vault || Cash() < static_cast<float>(TheifManager::kGuardPrice) + kHireReserve)
        co_return false;
    auto* hire = station->GetComponent<HireSecurity>();
    if (!hire || !hire->Popup) co_return false;
    doing_ = "hiring guards";
    co_await WalkTo(station->transform().position(), kOnSpot);
    // The button is looked for after the walk, as with the cleaner, and its absence rests the
    // manager so other chores get their turn.
    Button* button = PanelButton(hire->Popup, {"CashBtn"});
    if (!button) {
        Note("the guards' hire button did not come up at their station");
        Rest(thieves, 60.0f);
        co_return false;
    }
    Click(button);
    co_await Wait(0.3f);
    if (!thieves->isEmployeHired) Rest(thieves, 60.0f);
    co_return true;
}

}  // namespace vk
