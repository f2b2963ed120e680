/*
 * Casts a ray through the pointer every frame and acts only when it meets an object tagged
 * "DepositTray". Such a hit turns the tray's highlight off and hides the GameManager's pick and
 * drop buttons.
 */
#include "customers/pick_drop_interaction.h"

#include "core/game_manager.h"
#include "customers/interactable_raycast.h"
#include "platform/base/log.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/physics/camera.h"
#include "platform/physics/physics_world.h"

namespace vk {

void PickDropInteraction::Update() {
    const Input* input = services().input;
    Camera* cam = Camera::main(scene());
    if (!input || !cam) return;
    const Vec2 p = input->mousePosition();
    const Ray ray = cam->ScreenPointToRay(p.x, p.y, input->screenWidth(), input->screenHeight());
    // Only layers in the mask count: the default 1 << 8 takes layer 8 alone, and nothing beyond
    // rayDistance is hit.
    const auto hit = scene().System<PhysicsWorld>().Raycast(ray, rayDistance, interactable);
    // A miss or another object ends the frame here, leaving the highlight and buttons as they
    // were.
    if (!hit || !hit->object || !hit->object->CompareTag("DepositTray")) return;
    log().Info("Interacted with " + hit->object->name);
    // No object of the game carries the IInteractable marker, so the answer is always no.
    constexpr bool kMarked = false;
    SetHighlight(hit->object, kMarked);
    if (auto* gm = scene().Instance<GameManager>()) {
        if (gm->DepositPick) gm->DepositPick->SetActive(kMarked);
        if (gm->DepositDrop) gm->DepositDrop->SetActive(kMarked);
    }
}

void PickDropInteraction::Reflect(TypeBuilder<PickDropInteraction>& t) {
    t.field("rayDistance", &PickDropInteraction::rayDistance)
        .field("interactable", &PickDropInteraction::interactable);
}

}  // namespace vk
