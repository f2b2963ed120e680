/*
 * Decides whether a single ray hit stops the camera: a gone object or the manager's own hierarchy
 * is refused first, then see-through looks are accepted, and last come solid walls and figures.
 */
#include "player/camera_blockers.h"

#include "platform/core/game_object.h"
#include "platform/media/animator.h"
#include "platform/media/look.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "player/rpg_camera.h"

namespace vk {
namespace {

constexpr const char* kCustomerTag = "Customer";

bool Under(const GameObject& object, const GameObject* root) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

bool SeeThrough(const GameObject& object) {
    for (const Look* look : object.GetComponents<Look>()) {
        if (look->enabled() && look->alpha > 0.0f && look->alpha < 0.999f) return true;
    }
    return false;
}

bool Figure(const GameObject& object) {
    if (object.CompareTag(kCustomerTag)) return true;
    if (object.GetComponent<Animator>()) return true;
    // Only direct children are searched, so an Animator two levels down does not make its object a
    // figure.
    for (const Transform* child : object.transform().children())
        if (child->gameObject().GetComponent<Animator>()) return true;
    return false;
}

}  // namespace

bool BlocksTheCamera(const RaycastHit& hit, const GameObject* manager) {
    if (!hit.object || hit.object->IsDestroyed()) return false;
    if (manager && Under(*hit.object, manager)) return false;
    const bool trigger = hit.collider && hit.collider->IsTriggerVolume();
    // Must come before the trigger refusal: a trigger zone with a Look at alpha 0.5 still blocks,
    // while one at alpha 0 is refused on the next line.
    if (SeeThrough(*hit.object)) return true;
    if (trigger) return false;
    return hit.object->CompareTag(RPGCamera::kWallTag) || Figure(*hit.object);
}

}  // namespace vk
