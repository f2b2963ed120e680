#include "player/player_move.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/core/input.h"
#include "platform/core/same_bits.h"
#include "platform/core/services.h"
#include "platform/media/audio_source.h"
#include "platform/physics/character_controller.h"
#include "platform/store/save_store.h"
#include "platform/ui/image.h"

namespace vk {
namespace {

constexpr const char* kJoystickOnboard = "Joystick_onboard";

// A joystick axis inside its range: a client or script sending more cannot make the
// character outrun its speed.
float StickAxis(const Input& input, const char* name) {
    return std::clamp(input.GetAxis(name), -1.0f, 1.0f);
}

bool JoystickOnboarded(const SaveStore* store) {
    return store && store->LoadInt(kJoystickOnboard, 0) != 0;
}

void ShowHint(Image* hint, bool shown) {
    if (hint) hint->gameObject().SetActive(shown);
}

}  // namespace

void PlayerMove::Reflect(TypeBuilder<PlayerMove>& t) {
    t.field("Walkspeed", &PlayerMove::Walkspeed)
        .field("RunSpeed", &PlayerMove::RunSpeed)
        .field("IsRunning", &PlayerMove::IsRunning)
        .field("speedTemp", &PlayerMove::speedTemp)
        .field("gravity", &PlayerMove::gravity)
        .field("moveDirection", &PlayerMove::moveDirection)
        .field("controller", &PlayerMove::controller)
        .field("moveVertical", &PlayerMove::moveVertical)
        .field("Hand", &PlayerMove::Hand)
        .property(
            "Sprint", [](const PlayerMove& p) { return p.Sprint(); },
            [](PlayerMove& p, bool on) { p.SetSprint(on); })
        .property(
            "speed", [](const PlayerMove& p) { return p.speed(); },
            [](PlayerMove& p, float s) { p.SetSpeed(s); })
        .property(
            "SprintSpeed", [](const PlayerMove& p) { return p.SprintSpeed(); },
            [](PlayerMove& p, float s) { p.SetSprintSpeed(s); });
}

void PlayerMove::Start() {
    controller = GetComponent<CharacterController>();
    if (!controller)
        log().Warning("PlayerMove on " + gameObject().Path() + ": no CharacterController.");
    speedTemp = Walkspeed;
    if (!JoystickOnboarded(services().store)) ShowHint(Hand, true);
}

void PlayerMove::Update() {
    // Looked up again each frame: a pointer kept from Start would dangle if the mover went.
    controller = GetComponent<CharacterController>();
    if (!controller || !services().input) return;
    if (controller->isGrounded()) GroundedStep();
    SprintButton();
    const float dt = deltaTime();
    moveDirection.y -= gravity * dt;
    controller->Move(moveDirection * dt);
}

void PlayerMove::GroundedStep() {
    const Input& input = *services().input;
    moveVertical = StickAxis(input, "Vertical");
    // Only the heading turns the stick: a character left pitched by a camera turn must not
    // walk into the floor or the air, and the fall speed is cancelled here.
    const Quat heading = Heading(transform().rotation());
    moveDirection = heading * Vec3(StickAxis(input, "Horizontal"), 0.0f, moveVertical) * Walkspeed;

    SaveStore* store = services().store;
    const SavedSettings* saved = store ? &Settings(*store) : nullptr;
    const bool soundOn = saved && saved->soundOn;
    if (moveVertical > 0.0f) {
        if (saved && !saved->joystickOnboarded) {
            store->StoreInt(kJoystickOnboard, 1);
            ShowHint(Hand, false);
        }
        if (soundOn) Footsteps(true);
    } else if (moveVertical < 0.0f) {
        if (soundOn) Footsteps(true);
    } else {
        // Pure sideways motion counts as standing.
        Footsteps(false);
    }
}

const Quat& PlayerMove::Heading(const Quat& rotation) {
    // A still or walking player keeps its rotation for many frames: the angles are worked out
    // only when it turns.
    if (!heading_.known || !SameBits(rotation, heading_.of)) {
        heading_.of = rotation;
        heading_.heading = EulerToQuat(0.0f, QuatToEuler(rotation).y, 0.0f);
        heading_.known = true;
    }
    return heading_.heading;
}

const PlayerMove::SavedSettings& PlayerMove::Settings(const SaveStore& store) {
    // The store's change count rises with every change a read could see.
    if (settings_.store != &store || settings_.changes != store.changeCount()) {
        settings_.store = &store;
        settings_.changes = store.changeCount();
        settings_.soundOn = store.LoadInt("SoundOnPref", 0) == 0;
        settings_.joystickOnboarded = JoystickOnboarded(&store);
    }
    return settings_;
}

void PlayerMove::SprintButton() {
    const Input& input = *services().input;
    if (input.GetButtonDown("Sprint") && moveVertical > 0.0f) {
        IsRunning = true;
        Walkspeed = RunSpeed;
    }
    // Also after an ignored press, so a release can never leave the sprint speed behind.
    if (input.GetButtonUp("Sprint")) {
        IsRunning = false;
        Walkspeed = speedTemp;
    }
}

void PlayerMove::Footsteps(bool on) {
    if (AudioSource* steps = GetComponent<AudioSource>()) steps->SetEnabled(on);
}

}  // namespace vk
