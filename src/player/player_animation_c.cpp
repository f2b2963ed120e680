/*
 * Reads the vertical stick each frame and turns it into the model Animator's idle, run and walk
 * bools and its playback speed. Update picks forward, backward or idle, and Moving then chooses
 * between run and walk from PlayerMove's sprint state. While time is stopped or the character is
 * off the ground, the Animator keeps its last state.
 */
#include "player/player_animation_c.h"

#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "platform/core/services.h"
#include "platform/media/animator.h"
#include "platform/physics/character_controller.h"
#include "player/player_move.h"

namespace vk {

void PlayerAnimationC::Reflect(TypeBuilder<PlayerAnimationC>& t) {
    t.field("b_Animator", &PlayerAnimationC::b_Animator)
        .field("runMaxAnimationSpeed", &PlayerAnimationC::runMaxAnimationSpeed)
        .field("Not_run", &PlayerAnimationC::Not_run)
        .field("player", &PlayerAnimationC::player)
        .field("mainModel", &PlayerAnimationC::mainModel)
        .field("Handimage", &PlayerAnimationC::Handimage)
        .field("moveVertical", &PlayerAnimationC::moveVertical)
        .op("AnimationSpeedSet", &PlayerAnimationC::AnimationSpeedSet);
}

// The model's own Animator wins over one in its children. It is looked up on each call, so a
// changed mainModel takes effect at once.
Animator* PlayerAnimationC::ModelAnimator() {
    GameObject* model = mainModel ? mainModel : &gameObject();
    if (Animator* a = model->GetComponent<Animator>()) return a;
    return model->GetComponentInChildren<Animator>(true);
}

void PlayerAnimationC::Start() {
    if (!player) player = &gameObject();
    if (!mainModel) mainModel = &gameObject();
    if (Animator* animator = ModelAnimator()) {
        animator->SetBool("talking", false);
    } else {
        log().Warning("PlayerAnimationC on " + gameObject().Path() + ": no Animator on " +
                      mainModel->Path() + ".");
    }
    AnimationSpeedSet();
}

// Holds only until the character next moves, since Moving writes the speed itself.
void PlayerAnimationC::AnimationSpeedSet() {
    if (!b_Animator) return;
    if (Animator* animator = ModelAnimator()) animator->speed = runMaxAnimationSpeed;
}

void PlayerAnimationC::Update() {
    if (clock().timeScale() == 0.0f || !services().input) return;
    moveVertical = services().input->GetAxis("Vertical");
    if (!b_Animator || !player) return;
    const CharacterController* controller = player->GetComponent<CharacterController>();
    // Needs ground contact from the controller's collision flags; moveVertical has already been
    // updated by then, even in the air.
    if (!controller || !HasFlag(controller->collisionFlags(), CollisionFlags::Below)) return;
    Animator* animator = ModelAnimator();
    if (!animator) return;

    // The limits are exclusive: 0.01 or -0.01 still counts as idle, and 0.02 is forward.
    if (moveVertical > kDeadZone) {
        // The first forward push hides the image, and nothing in this class shows it again.
        if (Handimage) Handimage->SetActive(false);
        Moving(*animator, true);
    } else if (moveVertical < -kDeadZone) {
        Moving(*animator, false);
    } else {
        animator->SetBool("idle", true);
        animator->SetBool("run", false);
        animator->SetBool("walk", false);
    }
}

void PlayerAnimationC::Moving(Animator& animator, bool forward) {
    const PlayerMove* move = player->GetComponent<PlayerMove>();
    const bool sprinting = move && move->IsRunning;
    // Backing sets only its own bool and leaves the other as it was.
    if (!sprinting || Not_run) {
        // A sprint gets here only with Not_run set and plays walk at 1.3; plain walking plays at
        // 1, which also clears a leftover 1.3.
        animator.speed = sprinting ? kWalkForSprintSpeed : 1.0f;
        animator.SetBool("walk", true);
        if (forward) animator.SetBool("run", false);
    } else {
        animator.speed = 1.0f;
        animator.SetBool("run", true);
        if (forward) animator.SetBool("walk", false);
    }
}

}  // namespace vk
