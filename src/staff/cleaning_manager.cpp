/*
 * Spreads a batch of dirty spots over the bank on a random delay and tracks whether they have all
 * been swept. The start of play and each new day call GenerateTrash, which picks the delay and
 * starts the Batch coroutine; Batch then fills Trash and sets Cleaned to false. Spots leave the
 * list through ChecKCleanness, which can set Cleaned again, or through Forget, which leaves that
 * flag alone. The hired flag, saved under botkey, decides whether Batch leaves the spots to the
 * player or starts the automatic cleaner.
 */
#include "staff/cleaning_manager.h"

#include <algorithm>

#include "core/game_events.h"
#include "platform/base/log.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/physics/box_collider.h"
#include "platform/store/save_store.h"
#include "staff/cleaning_bot_controller.h"
#include "staff/staff_parts.h"

namespace vk {

void CleaningManager::Awake() {
    scene().RegisterInstance<CleaningManager>(this, InstancePolicy::FirstStays);
    scene().events().Subscribe<NewDayBegan>(this, [this](const NewDayBegan&) { GenerateTrash(); });
    // The reply goes back through the pointer in the event. Setting answered as well lets the
    // asker tell a bank that is not clean from no reply at all.
    scene().events().Subscribe<CleanlinessAsked>(this, [this](const CleanlinessAsked& asked) {
        if (!asked.answer) return;
        asked.answer->answered = true;
        asked.answer->cleaned = Cleaned;
    });
}

void CleaningManager::Start() {
    // Only a saved value of exactly 1 counts as hired, which is what Hire_Cleaning_bot stores.
    hired = SavedCount(scene(), botkey) == 1;
    // Dirt is not saved: a bank that starts with no spot left to sweep is clean, so a restart
    // is not charged for dirt nobody can see.
    Cleaned = Trash.empty();
    // Once every part has started, so the day is the saved one.
    Invoke([this] { GenerateTrash(); }, 0.0f, "GenerateTrash");
}

void CleaningManager::GenerateTrash() {
    // Both numbers must be above 1, so onboarding step 3 on day 1 still schedules nothing.
    if (OnboardingStep(scene()) <= 1 || DayNumber(scene()) <= 1) return;
    if (generateTImes.empty()) {
        log().Warning("CleaningManager: no delays to choose today's batch from.");
        return;
    }
    // The index has to stay below the list size: with the three default delays it must be 0, 1 or
    // 2.
    const int pick = random().Range(0, static_cast<int>(generateTImes.size()));
    GenerateTime = generateTImes[static_cast<std::size_t>(pick)];
    // A new day's schedule replaces one still waiting.
    batch_.Stop();
    batch_ = StartCoroutine(Batch(), "GenerateTrash");
}

Routine CleaningManager::Batch() {
    co_await WaitForSeconds(static_cast<float>(GenerateTime));
    if (OnboardingStep(scene()) > 1) {
        // Yesterday's leftovers go; they do not count against today.
        for (GameObject* spot : Trash) {
            if (spot) spot->SetActive(false);
        }
        Trash.clear();
    }
    if (!spotTemplate) {
        log().Error("CleaningManager: no spot template; no batch today.");
        co_return;
    }
    for (int i = 0; i < numberOfCheckpoints; ++i) {
        const float x =
            spawnAreaCenter.x + random().Range(-spawnAreaSize.x / 2.0f, spawnAreaSize.x / 2.0f);
        // The y of the size is depth, so it offsets z. Half the size goes to each side of the
        // centre: the default 20 by 20 around the origin gives x and z between -10 and 10.
        const float z =
            spawnAreaCenter.z + random().Range(-spawnAreaSize.y / 2.0f, spawnAreaSize.y / 2.0f);
        GameObject& spot =
            scene().Instantiate(*spotTemplate, Vec3(x, spawnAreaCenter.y, z), QuatIdentity());
        spot.SetActive(true);
        // With the automatic cleaner at work the player cannot sweep them.
        if (auto* box = spot.GetComponent<BoxCollider>()) box->SetEnabled(!hired);
        Trash.push_back(&spot);
    }
    // Started after the loop, so the whole batch is already in Trash.
    if (CleaningBot && hired) {
        if (auto* bot = CleaningBot->GetComponent<CleaningBotController>()) bot->StartCleaning();
    }
    Cleaned = false;
}

// The emptiness test runs even if the spot was not listed, so a call on an empty list also sets
// Cleaned.
void CleaningManager::ChecKCleanness(GameObject* TrashObject) {
    Trash.erase(std::remove(Trash.begin(), Trash.end(), TrashObject), Trash.end());
    if (Trash.empty()) Cleaned = true;
}

// The pointer is only compared, never followed.
void CleaningManager::Forget(const GameObject* spot) {
    Trash.erase(std::remove(Trash.begin(), Trash.end(), spot), Trash.end());
}

void CleaningManager::Hire_Cleaning_bot() {
    hired = true;
    // Saved before the cleaner is looked up, so the hire is kept even when CleaningBot is not set.
    if (SaveStore* store = services().store; store && !botkey.empty()) {
        store->StoreInt(botkey, 1);
        store->Flush();
    }
    if (!CleaningBot) {
        log().Warning("Hire_Cleaning_bot: no automatic cleaner in the bank.");
        return;
    }
    if (auto* bot = CleaningBot->GetComponent<CleaningBotController>()) {
        bot->isUnlocked = true;
        bot->InitializeAfterHire();
    }
}

void CleaningManager::Reflect(TypeBuilder<CleaningManager>& t) {
    using C = CleaningManager;
    t.field("spotTemplate", &C::spotTemplate)
        .field("numberOfCheckpoints", &C::numberOfCheckpoints)
        .field("spawnAreaSize", &C::spawnAreaSize)
        .field("spawnAreaCenter", &C::spawnAreaCenter)
        .field("Trash", &C::Trash)
        .field("Cleaned", &C::Cleaned)
        .field("generateTImes", &C::generateTImes)
        .field("GenerateTime", &C::GenerateTime)
        .field("CleaningBot", &C::CleaningBot)
        .field("hired", &C::hired)
        .field("botkey", &C::botkey)
        .field("HiringCheckpoint", &C::HiringCheckpoint)
        .readonly("batchPending", [](const C& c) { return c.batchPending(); })
        .op("GenerateTrash", &C::GenerateTrash)
        .op("ChecKCleanness", &C::ChecKCleanness)
        .op("Hire_Cleaning_bot", &C::Hire_Cleaning_bot);
}

}  // namespace vk
