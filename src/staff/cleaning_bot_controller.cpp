/*
 * Drives the hired cleaning bot with three coroutines. Patrol walks the patrol points in a loop,
 * SweepAll visits and destroys the tagged spots, and Countdown ends the hire when its time is up.
 * Patrol and SweepAll steer the same agent, so one is stopped before the other takes over, and
 * SweepAll starts the patrol again when it is done. Countdown stops both, sends the bot home and
 * clears the hire in the save, which Start reads to resume a hire after a restart.
 */
#include "staff/cleaning_bot_controller.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "staff/cleaning_manager.h"
#include "staff/staff_parts.h"

namespace vk {

namespace {

// Spots count as reached from farther away than patrol points and the home position, which use the
// smaller distance below.
constexpr float kSpotReach = 1.0f;
constexpr float kPointReach = 0.5f;

// Rounds down to whole seconds: 125.0 gives 02:05 and 59.9 gives 00:59.
std::string ClockText(float secondsLeft) {
    char buf[16];
    const int minutes = static_cast<int>(std::floor(secondsLeft / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(secondsLeft, 60.0f)));
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    return buf;
}

}  // namespace

void CleaningBotController::Start() {
    agent_ = GetComponent<NavMeshAgent>();
    // Remembered as the place Countdown sends the bot back to; this replaces a value set in the
    // scene data.
    startPosition = transform().position();
    CleaningManager* manager = scene().Instance<CleaningManager>();
    const std::string key = manager ? manager->botkey : std::string();
    // A saved 1 means the bot was still hired when the game ended. Countdown writes 0 when a hire
    // runs out.
    if (SavedCount(scene(), key) == 1) {
        isUnlocked = true;
        // A restart grants a full hire again.
        RestartCountdown();
        StartPatrol();
    }
}

bool CleaningBotController::Arrived(float within) const {
    // Without an agent the bot counts as arrived, so the coroutines that wait on this do not hang.
    // While a path is pending, the remaining distance is not yet trusted.
    return !agent_ || (!agent_->pathPending() && agent_->remainingDistance() <= within);
}

void CleaningBotController::StartPatrol() {
    // The old routine is stopped first, so two patrols never steer the agent at once. With no
    // patrol points the bot simply stays without one.
    patrol_.Stop();
    if (!patrolPoints.empty()) patrol_ = StartCoroutine(Patrol(), "Patrol");
}

void CleaningBotController::RestartCountdown() {
    countdown_.Stop();
    countdown_ = StartCoroutine(Countdown(), "Countdown");
}

// For a bot that is already unlocked. StartCleaning stops the patrol begun just before it, and
// SweepAll starts it again after the last spot.
void CleaningBotController::InitializeAfterHire() {
    if (!isUnlocked) return;
    StartPatrol();
    RestartCountdown();
    StartCleaning();
}

void CleaningBotController::UnlockBot() {
    // A repeated call changes nothing, so it cannot lengthen a running hire.
    if (isUnlocked) return;
    isUnlocked = true;
    CleaningManager* manager = scene().Instance<CleaningManager>();
    if (manager && !manager->botkey.empty()) {
        if (SaveStore* store = services().store) store->StoreInt(manager->botkey, 1);
    }
    StartPatrol();
    RestartCountdown();
}

void CleaningBotController::StartCleaning() {
    if (!isUnlocked) return;
    // Stopping both routines leaves the new sweep as the only one that sets the agent's
    // destination.
    sweeping_.Stop();
    patrol_.Stop();
    sweeping_ = StartCoroutine(SweepAll(), "Sweeping");
}

Routine CleaningBotController::SweepAll() {
    isCleaning = true;
    // Ids are kept instead of pointers because a spot may be destroyed while the coroutine waits.
    // Each one is looked up again after every wait.
    std::vector<std::uint64_t> spots;
    for (GameObject* o : scene().FindGameObjectsWithTag(trashTag)) {
        if (!o->activeInHierarchy()) continue;
        // The player can no longer sweep what the cleaner is coming for.
        if (auto* box = o->GetComponent<BoxCollider>()) box->SetEnabled(false);
        spots.push_back(o->id());
    }
    for (const std::uint64_t id : spots) {
        GameObject* spot = scene().FindById(id);
        if (!spot || spot->IsDestroyed()) continue;
        if (agent_) agent_->SetDestination(spot->transform().position());
        // Also ends when the spot disappears on the way, so the bot does not go on waiting for
        // something that is gone.
        co_await WaitUntil([this, id] {
            const GameObject* s = scene().FindById(id);
            return !s || s->IsDestroyed() || Arrived(kSpotReach);
        });
        spot = scene().FindById(id);
        // Only a spot that still exists is destroyed, counted and published, followed by a half
        // second pause. One that vanished goes straight on to the next.
        if (spot && !spot->IsDestroyed()) {
            scene().Destroy(*spot);
            swept_ += 1;
            scene().events().Publish(SpotSwept{false});
            co_await WaitForSeconds(0.5f);
        }
    }
    // Swept spots pay nothing and the batch is simply done.
    if (auto* manager = scene().Instance<CleaningManager>()) manager->Cleaned = true;
    // Goes back to the nearest patrol point and sets the index to it, so the patrol resumes there
    // and not at the point where it was interrupted.
    if (!patrolPoints.empty()) {
        const Vec3 here = transform().position();
        std::size_t nearest = 0;
        float best = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < patrolPoints.size(); ++i) {
            if (!patrolPoints[i]) continue;
            const Vec3 d = patrolPoints[i]->transform().position() - here;
            const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            if (dist < best) {
                best = dist;
                nearest = i;
            }
        }
        // If every entry is null, nearest is still 0, so the entry is tested once more before it
        // is used.
        if (agent_ && patrolPoints[nearest])
            agent_->SetDestination(patrolPoints[nearest]->transform().position());
        co_await WaitUntil([this] { return Arrived(kPointReach); });
        currentPatrolIndex = static_cast<int>(nearest);
        patrol_.Stop();
        patrol_ = StartCoroutine(Patrol(), "Patrol");
    }
    isCleaning = false;
    // The routine is about to end by itself, so its handle is reset and not stopped.
    sweeping_ = RoutineHandle();
}

Routine CleaningBotController::Patrol() {
    if (patrolPoints.empty()) co_return;
    while (true) {
        const auto count = static_cast<int>(patrolPoints.size());
        // The index can be set from outside through Reflect, so it is wrapped first: with 4
        // points, -1 becomes 3 and 6 becomes 2.
        currentPatrolIndex = ((currentPatrolIndex % count) + count) % count;
        GameObject* point = patrolPoints[static_cast<std::size_t>(currentPatrolIndex)];
        if (agent_ && point) agent_->SetDestination(point->transform().position());
        // Gives the agent a frame to take up the new destination before arrival is tested.
        co_await NextFrame();
        co_await WaitUntil([this] { return Arrived(kPointReach); });
        co_await WaitForSeconds(1.0f);
        currentPatrolIndex = (currentPatrolIndex + 1) % count;
    }
}

Routine CleaningBotController::Countdown() {
    float left = unlockDuration;
    if (unlockTimerText) Show(Timer, true);
    // Counts in whole seconds, so a fraction is rounded up to another full wait: 2.5 shows 00:02,
    // 00:01 and 00:00 and lasts three seconds.
    while (left > 0.0f) {
        if (unlockTimerText) unlockTimerText->text = ClockText(left);
        co_await WaitForSeconds(1.0f);
        left -= 1.0f;
    }
    Show(Timer, false);
    if (unlockTimerText) unlockTimerText->text.clear();
    // Both routines are stopped before the walk home, or they would send the agent somewhere else.
    // A sweep cut short here leaves its remaining spots in place.
    sweeping_.Stop();
    patrol_.Stop();
    isCleaning = false;
    if (agent_) agent_->SetDestination(startPosition);
    co_await NextFrame();
    // The hire is cleared only after the bot is home, so isUnlocked stays true during the walk
    // back.
    co_await WaitUntil([this] { return Arrived(kPointReach); });
    CleaningManager* manager = scene().Instance<CleaningManager>();
    if (manager) manager->hired = false;
    isUnlocked = false;
    if (manager && !manager->botkey.empty()) {
        if (SaveStore* store = services().store) {
            // Written and flushed together, so a restart from here on finds no hire to resume.
            store->StoreInt(manager->botkey, 0);
            store->Flush();
        }
    }
    Show(UnlockCheckpoint, true);
    if (GameManager* gm = Manager(scene()); gm && gm->Cleaning_Btn) {
        if (auto* button = gm->Cleaning_Btn->GetComponent<Button>())
            button->onClick.RemoveAllListeners();
        Show(gm->Cleaning_Btn, false);
    }
    // Like the sweep, the routine drops its own handle as it ends and does not stop itself.
    countdown_ = RoutineHandle();
}

void CleaningBotController::Reflect(TypeBuilder<CleaningBotController>& t) {
    using C = CleaningBotController;
    t.field("trashTag", &C::trashTag)
        .field("patrolPoints", &C::patrolPoints)
        .field("isUnlocked", &C::isUnlocked)
        .field("startPosition", &C::startPosition)
        .field("isCleaning", &C::isCleaning)
        .field("currentPatrolIndex", &C::currentPatrolIndex)
        .field("unlockDuration", &C::unlockDuration)
        .field("UnlockCheckpoint", &C::UnlockCheckpoint)
        .field("unlockTimerText", &C::unlockTimerText)
        .field("Timer", &C::Timer)
        .readonly("spotsSwept", [](const C& c) { return c.spotsSwept(); })
        .op("StartCleaning", &C::StartCleaning)
        .op("InitializeAfterHire", &C::InitializeAfterHire)
        .op("UnlockBot", &C::UnlockBot);
}

}  // namespace vk
