/*
 * Runs the cleaning of one dirty spot, from the player stepping into its trigger to the reward.
 * Entering hooks this spot to the clean button held by GameManager, leaving unhooks it, and a
 * click calls Cleaing, which switches to the spot's camera and starts the Sweep coroutine. Sweep
 * ends in FinishGenerated or FinishOnboarding, depending on GeneratedCheckpoint. Both give back
 * the controls, pay out, unhook the button and disable the component. A count kept per scene
 * decides how far the onboarding moves on.
 */
#include "staff/cleaning.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/store_purchase.h"
#include "core/task_arrows.h"
#include "customers/interaction_parts.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/media/animator.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "staff/cleaning_manager.h"
#include "staff/staff_parts.h"

namespace vk {

namespace {

constexpr int kCleaningStep = 1;

// The count of onboarding spots swept, one per scene so a restart begins at 0.
struct SweptOnboardingSpots : SceneSystem {
    explicit SweptOnboardingSpots(Scene&) {}
    int count = 0;
};

void Hide(GameObject* o) {
    Show(o, false);
}

GameObject* FirstChild(GameObject& o) {
    Transform* child = o.transform().GetChild(0);
    return child ? &child->gameObject() : nullptr;
}

}  // namespace

int Cleaning::CleanCount(Scene& scene) {
    return scene.System<SweptOnboardingSpots>().count;
}

// Looked up on each call and not cached. The result is null when the manager, the button object or
// its Button component is absent, so callers have to test it.
Button* Cleaning::CleanButton() const {
    GameManager* gm = Manager(scene());
    return gm && gm->Cleaning_Btn ? gm->Cleaning_Btn->GetComponent<Button>() : nullptr;
}

void Cleaning::ListenOnButton(bool showHint) {
    GameManager* gm = Manager(scene());
    Button* button = CleanButton();
    if (!gm || !button) return;
    // The listener id doubles as a flag: 0 means not hooked. A second call adds no second
    // listener, so one click cannot call Cleaing twice for this spot.
    if (listener_ == 0) listener_ = button->onClick.AddListener([this] { Cleaing(); });
    Show(gm->Cleaning_Btn, true);
    if (showHint) Show(FirstChild(*gm->Cleaning_Btn), true);
}

// Removes only this spot's listener and hides the button. Does nothing if the spot is not hooked,
// so the exit, finish and destroy paths can each call it.
void Cleaning::StopListening() {
    if (listener_ == 0) return;
    if (Button* button = CleanButton()) {
        button->onClick.RemoveListener(listener_);
        Hide(&button->gameObject());
    }
    listener_ = 0;
}

void Cleaning::OnTriggerEnter(GameObject& other) {
    if (!other.CompareTag("Player") || sweeping_) return;
    GameManager* gm = Manager(scene());
    if (!gm) return;
    if (gm->Clean) {
        bool hint = false;
        // The hint is shown on the first visit only: the saved value is 0 then and is set to 1
        // here, so later visits skip it, as does a game without a store.
        if (SaveStore* store = services().store; store && store->LoadInt("Cleaning") == 0) {
            hint = true;
            store->StoreInt("Cleaning", 1);
        }
        ListenOnButton(hint);
    }
    // Generated spots can be cleaned even when the manager's Clean flag is off. If both branches
    // run, the listener id keeps the second call from hooking the spot again.
    if (GeneratedCheckpoint) ListenOnButton(true);
}

void Cleaning::OnTriggerExit(GameObject& other) {
    // Leaving during a sweep is ignored; the finish methods unhook the button then.
    if (other.CompareTag("Player") && !sweeping_) StopListening();
}

void Cleaning::Update() {
    // The broom sweeps to and fro while the spot is being cleaned.
    if (!sweeping_ || !Broom) return;
    sweepTime_ += deltaTime();
    // Swings up to 25 degrees to each side. The sine runs at 9 radians a second, so one full to
    // and fro takes about 0.7 seconds.
    const float swing = 25.0f * std::sin(sweepTime_ * 9.0f);
    Broom->transform().SetLocalEulerAngles(Vec3(0.0f, swing, 12.0f));
}

void Cleaning::OnDestroy() {
    StopListening();
    if (auto* manager = scene().Instance<CleaningManager>()) manager->Forget(&gameObject());
}

void Cleaning::Cleaing() {
    // A finished spot is disabled, so this test stops it from being swept and paid again, and also
    // blocks a second click during a sweep.
    if (sweeping_ || !enabled()) return;
    GameManager* gm = Manager(scene());
    if (!gm) return;
    sweeping_ = true;
    if (gm->Cleaning_Btn) {
        Hide(FirstChild(*gm->Cleaning_Btn));
        // Only hidden here; the listener stays hooked until the sweep finishes.
        Hide(gm->Cleaning_Btn);
    }
    Hide(gm->PlayerCam);
    Hide(gm->Joystick);
    Show(Camera, true);
    Show(Broom, true);
    if (Broom) {
        if (auto* animator = Broom->GetComponent<Animator>()) animator->Play("Broom");
    }
    Hide(gm->panels.DayEndCover);
    if (!GeneratedCheckpoint) {
        // Counted at the start of the sweep, so FinishOnboarding already sees 1 for the first spot
        // and 2 for the second.
        scene().System<SweptOnboardingSpots>().count += 1;
        Hide(gm->GroundArrows);
    }
    StartCoroutine(Sweep(), "Sweep");
}

Routine Cleaning::Sweep() {
    // The pieces go in the order 1, 2, 0: four seconds in all.
    constexpr int kOrder[] = {1, 2, 0};
    constexpr float kWaits[] = {1.15f, 1.15f, 1.2f};
    for (int i = 0; i < 3; ++i) {
        // The waits add up, so the pieces vanish 1.15, 2.30 and 3.50 seconds after the start, and
        // the finish follows at 4.0.
        co_await WaitForSeconds(kWaits[i]);
        const auto piece = static_cast<std::size_t>(kOrder[i]);
        // A spot with fewer than three pieces skips the missing ones but keeps the same timing.
        if (piece < ToClean.size()) Hide(ToClean[piece]);
    }
    co_await WaitForSeconds(0.5f);
    if (GeneratedCheckpoint) {
        FinishGenerated();
    } else {
        FinishOnboarding();
    }
}

void Cleaning::PayReward() {
    GrantToVault(scene(), kReward, "Cleaning");
}

void Cleaning::FinishGenerated() {
    GameManager* gm = Manager(scene());
    Hide(Broom);
    Hide(Camera);
    if (gm) {
        Show(gm->Joystick, true);
        Show(gm->PlayerCam, true);
    }
    // The button must not sweep a finished spot again from a later spot.
    StopListening();
    sweeping_ = false;
    // Disabling the component is what makes Cleaing refuse this spot from now on.
    SetEnabled(false);
    if (auto* manager = scene().Instance<CleaningManager>()) manager->ChecKCleanness(&gameObject());
    if (gm) Show(gm->panels.DayEndCover, true);
    AddLevelPoints(scene(), kLevelPoints);
    PayReward();
    if (checkpoint) {
        scene().Destroy(*checkpoint);
        // Cleared so that the field does not keep pointing at the destroyed object.
        checkpoint = nullptr;
    }
}

// The sweep count picks the path: the first spot only turns the view toward the next target, while
// the second and later ones close the cleaning part of the onboarding.
void Cleaning::FinishOnboarding() {
    Scene& s = scene();
    GameManager* gm = Manager(s);
    const int count = CleanCount(s);
    Hide(Broom);
    Hide(Camera);
    if (gm) {
        Show(gm->Joystick, true);
        Show(gm->PlayerCam, true);
        Show(gm->panels.DayEndCover, true);
    }
    if (count == 1) TurnViewToward(s, RotateTo1);
    if (count > 1) {
        if (SaveStore* store = services().store) {
            store->StoreInt("Clean", 1);
            // Flushed at once so that the finished cleaning is on record even if the game ends
            // soon after.
            store->Flush();
        }
        if (gm) {
            SetTag(gm->TokenMachine, "Target");
            GameManager::SetIndicator(gm->TokenMachine, true);
            gm->Clean = false;
            gm->Check = false;
        }
        if (auto* arrows = s.FindObjectOfType<TaskArrows>(true)) Show(arrows->TokenM_Arrow, true);
        gameObject().tag = "Untagged";
        if (cleanedcheck) {
            if (auto* manager = s.Instance<CleaningManager>()) manager->Cleaned = true;
        }
        // The large bonus and the move to the next task depend on the current step, so they are
        // not given again once the onboarding has moved on. At this step the spot earns 100 points
        // here and 10 below, 110 in all.
        if (OnboardingStep(s) == kCleaningStep) {
            AddLevelPoints(s, kOnboardingPoints);
            if (gm) gm->SetTask("Unlock Ticket Machine");
            TurnViewToward(s, RotateTowardMachine);
            if (auto* tracker = s.Instance<storePurchase>()) tracker->NextOnboarding();
        } else {
            TurnViewToward(s, RotateTo1);
        }
    }
    PayReward();
    AddLevelPoints(s, kLevelPoints);
    if (gm) Show(gm->GroundArrows, true);
    Show(checkpoint2, true);
    StopListening();
    sweeping_ = false;
    SetEnabled(false);
    // The first spot removes its checkpoint and keeps its own object active; later spots hide the
    // whole object instead.
    if (count == 1) {
        if (checkpoint) {
            s.Destroy(*checkpoint);
            checkpoint = nullptr;
        }
    } else {
        Hide(&gameObject());
    }
}

void Cleaning::Reflect(TypeBuilder<Cleaning>& t) {
    using C = Cleaning;
    t.field("Broom", &C::Broom)
        .field("Camera", &C::Camera)
        .field("ToClean", &C::ToClean)
        .field("RotateTo1", &C::RotateTo1)
        .field("RotateTowardMachine", &C::RotateTowardMachine)
        .field("checkpoint", &C::checkpoint)
        .field("checkpoint2", &C::checkpoint2)
        .field("GeneratedCheckpoint", &C::GeneratedCheckpoint)
        .field("cleanedcheck", &C::cleanedcheck)
        .readonly("Clean_Count", [](const C& c) { return CleanCount(c.scene()); })
        .readonly("sweeping", [](const C& c) { return c.sweeping(); })
        .op("Cleaing", &C::Cleaing);
}

}  // namespace vk
