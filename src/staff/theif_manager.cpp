/*
 * Runs a robbery from request to aftermath and handles the hiring of guards. RobberyAsked leads to
 * Start_Robbery, which checks the day, the vault and the once-a-day flag before SpawnThieves
 * brings the gang in; the thieves then call back into SetAlarm, StealEverything and Forget.
 * Whether guards are hired decides between the two outcomes, and CheckSecurityLock takes that from
 * the save, so a hire has to be written before it is called.
 */
#include "staff/theif_manager.h"

#include <algorithm>

#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "cash/rack_manager.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/money_ledger.h"
#include "core/money_move.h"
#include "core/money_reason.h"
#include "core/score_manager.h"
#include "platform/base/log.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/media/audio_source.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"
#include "platform/video/watch_video.h"
#include "player/camera_position_changer.h"
#include "staff/security_ai_manager.h"
#include "staff/staff_parts.h"
#include "staff/theif_ai.h"

namespace vk {

namespace {

// The day of the last robbery, so a restart on that day does not rob the bank again.
constexpr const char* kRobberyDayKey = "RobberyDay";

// Play is called only on a source that is not yet playing, so switching it on twice does not start
// the sound over.
void SwitchSource(AudioSource* source, bool on) {
    if (!source) return;
    if (!on) {
        source->SetEnabled(false);
        return;
    }
    source->SetEnabled(true);
    if (!source->isPlaying()) source->Play();
}

}  // namespace

void TheifManager::Awake() {
    scene().RegisterInstance<TheifManager>(this, InstancePolicy::FirstStays);
    scene().events().Subscribe<NewDayBegan>(this,
                                            [this](const NewDayBegan&) { RoberyOnceAday = false; });
    scene().events().Subscribe<RobberyAsked>(this,
                                             [this](const RobberyAsked&) { Start_Robbery(); });
}

void TheifManager::Start() {
    if (SavedCount(scene(), "thiefappeared") == 1) Show(HiringSecurityCheckPoint, true);
    CheckSecurityLock();
    // Once the day has started from the save: a restart on a robbed day robs it no more.
    Invoke(
        [this] {
            // SavedCount gives 0 for a missing or unusable value, and the first test screens that
            // out. A saved 6 on day 6 marks the day as robbed; on day 7 the flag is left alone.
            const int robbedOn = SavedCount(scene(), kRobberyDayKey);
            if (robbedOn > 0 && robbedOn == DayNumber(scene())) RoberyOnceAday = true;
        },
        0.0f, "RestoreRobberyDay");
}

// Asks for more than an even day: the day must also be absent from SkipTheseDays. With the default
// list day 6 passes, day 7 fails as odd and day 8 fails because it is listed.
bool TheifManager::Day_IS_Even() const {
    const int day = DayNumber(scene());
    if (day % 2 != 0) return false;
    return std::find(SkipTheseDays.begin(), SkipTheseDays.end(), day) == SkipTheseDays.end();
}

bool TheifManager::VaultHasCash() const {
    const Counter* vault = VaultCounter(scene());
    // The limit itself is enough: with the default 8000, a vault holding 8000 passes and one
    // holding 7999 does not.
    return vault && vault->Money >= CashInVault;
}

void TheifManager::SetAlarm(bool on) {
    SwitchSource(GetComponent<AudioSource>(), on);
}

void TheifManager::Start_Robbery() {
    if (!Day_IS_Even() || !VaultHasCash() || RoberyOnceAday) return;
    if (!theifTemplate) {
        log().Error("Start_Robbery: no thief template.");
        return;
    }
    // Stops a spawn routine that is still running, so it cannot add thieves of an earlier gang to
    // the emptied list. Clearing the list only forgets the thieves; it does not destroy them.
    Theives.clear();
    spawning_.Stop();
    spawning_ = StartCoroutine(SpawnThieves(), "SpawnThieves");
    // The day is marked and saved as soon as the robbery starts, so leaving the game halfway does
    // not open the day to a second one. The missing template case returns above this point and
    // leaves the day unused.
    RoberyOnceAday = true;
    robberies_ += 1;
    if (SaveStore* store = services().store) {
        store->StoreInt(kRobberyDayKey, DayNumber(scene()));
        store->Flush();
    }
    if (auto* views = scene().Instance<CameraPositionChanger>()) views->MoveTheifPostion();
    GameManager* gm = Manager(scene());
    if (gm) gm->HideControls();
    SetAlarm(true);
    Show(Theif_Notification, true);
    Show(alert, true);
    if (isEmployeHired) StartCoroutine(SendSquad(), "AlertRoutine");
    scene().events().Publish(RobberyStarted{TotalTheivs});
}

// Brings the gang in without the day, vault and once-a-day checks, and without recording the day,
// raising the alarm or counting a robbery. A spawn routine already running is stopped first, so
// two never run side by side.
void TheifManager::StartLoot() {
    spawning_.Stop();
    spawning_ = StartCoroutine(SpawnThieves(), "SpawnThieves");
}

Routine TheifManager::SpawnThieves() {
    co_await WaitForSeconds(1.0f);
    if (SoundEffectsOn(scene()) && !isEmployeHired) SwitchSource(alertSound, true);
    for (int i = 0; i < TotalTheivs; ++i) {
        // Checked again for each thief, because the waits in this loop give other code time to
        // change these fields.
        if (!theifTemplate || !StartPoint) co_return;
        GameObject& made = scene().Instantiate(*theifTemplate, StartPoint->transform().position(),
                                               StartPoint->transform().rotation());
        auto* thief = made.GetComponent<TheifAI>();
        const auto index = static_cast<std::size_t>(i);
        // Must be set before the next wait, because TheifAI reads its desk once, in Start. Thieves
        // beyond the list get none: with 5 thieves and 3 counters, those at index 3 and 4 have a
        // null target.
        if (thief) thief->TargetCounter = index < Counters.size() ? Counters[index] : nullptr;
        co_await WaitForSeconds(0.5f);
        // The thief may have been destroyed during the half second. Its Forget call has then
        // already passed, and adding it now would leave a dead pointer in the list for good. The
        // wait also follows the last thief, so a gang of 4 keeps spawning_ running for about 1 + 4
        // * 0.5 = 3 seconds.
        if (thief && !made.IsDestroyed()) Theives.push_back(thief);
    }
}

Routine TheifManager::SendSquad() {
    co_await WaitForSeconds(kSquadDelay);
    if (ref_Security) ref_Security->gameObject().SetActive(true);
}

// The pointer is only compared, not read through, so a thief can pass itself while it is being
// destroyed. One that is not in the list changes nothing.
void TheifManager::Forget(const TheifAI* thief) {
    Theives.erase(std::remove(Theives.begin(), Theives.end(), thief), Theives.end());
}

void TheifManager::HireGuards() {
    if (SaveStore* store = services().store; store && !employeeKey.empty()) {
        store->StoreInt(employeeKey, 1);
        store->Flush();
    }
    Show(Popuphire, false);
    CheckSecurityLock();
}

void TheifManager::Unlock() {
    GameManager* gm = Manager(scene());
    // Serves both the missing video service and the callback below. It looks the GameManager up
    // when it runs, since the callback may come well after Unlock has returned.
    auto notWatched = [this] {
        if (GameManager* g = Manager(scene())) Show(g->panels.VideoNotAvailible, true);
    };
    if (!services().video) {
        log().Warning("TheifManager: no video service for HireGuard_Reward");
        notWatched();
        return;
    }
    if (gm) gm->ClickSound();
    services().video->WatchRewardedVideo(
        "HireGuard_Reward", [this] { HireGuards(); }, notWatched);
}

void TheifManager::Unlock_cash() {
    Counter* vault = VaultCounter(scene());
    auto* score = scene().Instance<ScoreManager>();
    if (!vault || !score || isEmployeHired) return;
    // The answer is read from WithDrawlimit, so this call has to come before the test of that
    // field.
    vault->CanWithDraw(kGuardPrice);
    if (!vault->WithDrawlimit) return;
    score->Subpoint(kGuardPrice);
    HireGuards();
}

void TheifManager::CheckSecurityLock() {
    // Read from the save each time rather than set by the hire itself, so a restart and a fresh
    // hire take the same path.
    isEmployeHired = SavedCount(scene(), employeeKey) == 1;
    if (isEmployeHired) {
        Show(security, true);
        Show(HiringSecurityCheckPoint, false);
    } else {
        // The station is offered only once a thief has got away, which is when TheifAI::GoBack
        // saves this flag.
        if (SavedCount(scene(), "thiefappeared") == 1) Show(HiringSecurityCheckPoint, true);
        Show(security, false);
    }
}

void TheifManager::StealEverything() {
    if (isEmployeHired) return;
    const MoneyScope theft(scene(), "Theft", this);
    int stolen = 0;
    for (GameObject* o : AllCounters) {
        Counter* counter = o ? o->GetComponent<Counter>() : nullptr;
        // Skips empty slots, objects without a Counter and drawers with nothing in them.
        if (!counter || counter->Money <= 0) continue;
        // Copied first, because the move changes counter->Money. Only moves that report Moved are
        // counted: drawers of 300, 0 and 500 give 800 when both moves succeed.
        const int amount = counter->Money;
        if (MoveMoney(scene(), counter, nullptr, amount, MoneyReason::Theft) ==
            MoneyMoveResult::Moved)
            stolen += amount;
    }
    PlayerObjectHolderManager* hand =
        CashInHand ? CashInHand->GetComponent<PlayerObjectHolderManager>() : nullptr;
    if (hand && hand->Money > 0) {
        const int carried = hand->Money;
        if (MoveMoney(scene(), hand, nullptr, carried, MoneyReason::Theft) ==
            MoneyMoveResult::Moved)
            stolen += carried;
        // Save comes before Load, so that what is loaded back is the hand as the theft left it.
        hand->Save();
        hand->Load();
        hand->UpdateCashBundles();
    }
    if (SaveStore* store = services().store) store->Flush();
    stolen_ += stolen;
    // The event carries the sum of this call alone and goes out even when that is 0, while stolen_
    // adds up over the run: 800 and then 200 make 1000.
    scene().events().Publish(RobberyEnded{false, stolen});
}

void TheifManager::Reflect(TypeBuilder<TheifManager>& t) {
    using T = TheifManager;
    t.field("theifTemplate", &T::theifTemplate)
        .field("TotalTheivs", &T::TotalTheivs)
        .field("StartPoint", &T::StartPoint)
        .field("Counters", &T::Counters)
        .field("AllCounters", &T::AllCounters)
        .field("CashInHand", &T::CashInHand)
        .field("CashInVault", &T::CashInVault)
        .field("SkipTheseDays", &T::SkipTheseDays)
        .field("RoberyOnceAday", &T::RoberyOnceAday)
        .field("Theives", &T::Theives)
        .field("isEmployeHired", &T::isEmployeHired)
        .field("employeeKey", &T::employeeKey)
        .field("security", &T::security)
        .field("ref_Security", &T::ref_Security)
        .field("HiringSecurityCheckPoint", &T::HiringSecurityCheckPoint)
        .field("Popuphire", &T::Popuphire)
        .field("Theif_Notification", &T::Theif_Notification)
        .field("alertSound", &T::alertSound)
        .field("alert", &T::alert)
        .field("restoreCoins", &T::restoreCoins)
        .field("coinsText", &T::coinsText)
        .readonly("robberies", [](const T& m) { return m.robberies(); })
        .readonly("stolenTotal", [](const T& m) { return m.stolenTotal(); })
        .readonly("robberyUnderWay", [](const T& m) { return m.robberyUnderWay(); })
        .op("Start_Robbery", &T::Start_Robbery)
        .op("Day_IS_Even", &T::Day_IS_Even)
        .op("VaultHasCash", &T::VaultHasCash)
        .op("Unlock", &T::Unlock)
        .op("Unlock_cash", &T::Unlock_cash)
        .op("CheckSecurityLock", &T::CheckSecurityLock)
        .op("StealEverything", &T::StealEverything)
        .op("StartLoot", &T::StartLoot);
}

}  // namespace vk
