/*
 * Runs the guards' answer to a robbery as a chain of coroutines. OnEnable resets the counts and
 * records where each guard stands, then Activate starts one Arrest per pair of guard and thief.
 * The Arrest that brings arrestedCount up to the number of pairs calls ArrestsDone, which removes
 * the thieves, announces the end of the robbery and sends the guards back with ReturnToPost. The
 * last guard to return shows relaxedSecurity and switches this object off, ready for the next
 * activation.
 */
#include "staff/security_ai_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "player/rpg_camera.h"
#include "staff/staff_parts.h"
#include "staff/theif_ai.h"
#include "staff/theif_manager.h"

namespace vk {

namespace {

// Distance on the ground plane. Height is left out, so a target standing higher or lower can still
// be reached: offsets of 3 in x and 4 in z give 5 at any height.
float Flat(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Animator* AnimatorOf(NavMeshAgent* guard) {
    return guard ? guard->GetComponent<Animator>() : nullptr;
}

// The format may use at most two int conversions. An argument it does not use is ignored, which is
// why ReturnToPost can pass a spare 0. Text beyond 95 characters is cut off.
std::string Numbered(const char* format, int a, int b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

}  // namespace

// The shorter list decides, which keeps an index below this valid in both. Three guards and two
// thieves make two pairs, and the third guard takes no part in the chase.
int SecurityAIManager::Pairs() const {
    return static_cast<int>(std::min(securityGuards.size(), thieves.size()));
}

// Posts are taken here, before any guard is sent running. A null guard still gets an entry, so
// that originalPositions keeps the same indices as securityGuards. totalArrests_ is not reset, as
// it adds up over all activations.
void SecurityAIManager::OnEnable() {
    arrestedCount = 0;
    guardsReturned = 0;
    allArrestsComplete = false;
    originalPositions.clear();
    for (NavMeshAgent* guard : securityGuards)
        originalPositions.push_back(guard ? guard->transform().position() : Vec3(0.0f));
    Show(relaxedSecurity, false);
    StartCoroutine(Activate(), "Activate");
}

Routine SecurityAIManager::Activate() {
    co_await NextFrame();
    for (int i = 0; i < Pairs(); ++i) {
        NavMeshAgent* guard = securityGuards[static_cast<std::size_t>(i)];
        if (!guard || !thieves[static_cast<std::size_t>(i)]) {
            // A target that is not there counts as arrested at once.
            StartCoroutine(Arrest(i));
            continue;
        }
        if (Animator* a = AnimatorOf(guard)) a->SetBool("run", true);
        StartCoroutine(Arrest(i));
    }
}

// A pair with a missing guard or target skips the chase but is still counted; otherwise the total
// could not reach Pairs() and the return phase would not begin.
Routine SecurityAIManager::Arrest(int i) {
    const auto index = static_cast<std::size_t>(i);
    NavMeshAgent* guard = securityGuards[index];
    GameObject* target = thieves[index];
    if (guard && target) {
        guard->stoppingDistance = arrestDistance;
        guard->speed = runSpeed;
        guard->SetIsStopped(false);
        while (Flat(guard->transform().position(), target->transform().position()) >
               arrestDistance) {
            // Set again every frame, so the guard follows a thief that moves.
            guard->SetDestination(target->transform().position());
            co_await NextFrame();
        }
        if (Animator* a = AnimatorOf(guard)) {
            a->SetBool("run", false);
            a->SetBool("isWalking", false);
        }
        log().Info(Numbered("Guard %d arrested Thief %d", i, i));
        // The wait comes before the count, so the robbery does not end the moment the last thief
        // is reached.
        co_await WaitForSeconds(waitTimeAfterArrest);
    }
    arrestedCount += 1;
    totalArrests_ += 1;
    // With three pairs the first two arrests stop here at counts 1 and 2, and the third goes on.
    // The flag keeps ArrestsDone to one call per activation.
    if (arrestedCount >= Pairs() && !allArrestsComplete) ArrestsDone();
}

void SecurityAIManager::ArrestsDone() {
    allArrestsComplete = true;
    log().Info("All thieves arrested! Starting return phase...");
    if (auto* manager = scene().Instance<TheifManager>()) {
        // Works on a copy, so the loop does not depend on the manager's list staying unchanged
        // while thieves are destroyed.
        const std::vector<TheifAI*> caught = manager->Theives;
        for (auto it = caught.rbegin(); it != caught.rend(); ++it) {
            if (*it && !(*it)->IsDestroyed()) scene().Destroy((*it)->gameObject());
        }
        manager->Theives.clear();
        manager->SetAlarm(false);
        Show(manager->Theif_Notification, false);
        Show(manager->alert, false);
    }
    if (GameManager* gm = Manager(scene())) Show(gm->TouchControls, true);
    if (auto* follow = scene().Instance<RPGCamera>()) follow->SetEnabled(true);
    Notice(scene(), "Thieves Arrested", 3.0f);
    scene().events().Publish(RobberyEnded{true, 0});
    bool anyPost = false;
    for (std::size_t i = 0; i < securityGuards.size() && i < originalPositions.size(); ++i) {
        if (!securityGuards[i]) continue;
        anyPost = true;
        StartCoroutine(ReturnToPost(static_cast<int>(i)));
    }
    // With no guard to send back, no ReturnToPost will run the closing steps, so they are done
    // here.
    if (!anyPost) {
        Show(relaxedSecurity, true);
        gameObject().SetActive(false);
    }
}

Routine SecurityAIManager::ReturnToPost(int i) {
    const auto index = static_cast<std::size_t>(i);
    NavMeshAgent* guard = securityGuards[index];
    const Vec3 post = originalPositions[index];
    if (Animator* a = AnimatorOf(guard)) a->SetBool("isWalking", true);
    // Arrest left this at arrestDistance; zero lets the guard walk right up to its post, although
    // it already counts as returned within arrestDistance.
    guard->stoppingDistance = 0.0f;
    while (Flat(guard->transform().position(), post) > arrestDistance) {
        guard->SetDestination(post);
        co_await NextFrame();
    }
    // Close enough to count; the guard settles on its post itself.
    guard->SetDestination(post);
    if (Animator* a = AnimatorOf(guard)) a->SetBool("run", false);
    log().Info(Numbered("Guard %d returned to original position", i, 0));
    guardsReturned += 1;
    // Null slots are left out because they get no ReturnToPost, while guards without a thief are
    // included because they do. For a guard, a null and another guard this gives 2, so the second
    // to arrive carries on to the cleanup.
    int withPosts = 0;
    for (std::size_t g = 0; g < securityGuards.size() && g < originalPositions.size(); ++g)
        withPosts += securityGuards[g] ? 1 : 0;
    if (guardsReturned < withPosts) co_return;
    log().Info("All guards returned. Final wait and cleanup...");
    co_await WaitForSeconds(waitTimeAfterArrest);
    Show(relaxedSecurity, true);
    gameObject().SetActive(false);
}

void SecurityAIManager::Reflect(TypeBuilder<SecurityAIManager>& t) {
    using S = SecurityAIManager;
    t.field("securityGuards", &S::securityGuards)
        .field("thieves", &S::thieves)
        .field("arrestDistance", &S::arrestDistance)
        .field("waitTimeAfterArrest", &S::waitTimeAfterArrest)
        .field("runSpeed", &S::runSpeed)
        .field("relaxedSecurity", &S::relaxedSecurity)
        .field("arrestedCount", &S::arrestedCount)
        .field("guardsReturned", &S::guardsReturned)
        .field("allArrestsComplete", &S::allArrestsComplete)
        .readonly("arrestsMade", [](const S& s) { return s.arrestsMade(); });
}

}  // namespace vk
