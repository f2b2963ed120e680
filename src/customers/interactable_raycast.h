#pragma once

#include <cstdint>

#include "core/look_source.h"
#include "platform/core/reflect.h"

namespace vk {

class Button;
class Counter;

// The player's look ray: every frame a ray from the player camera along its forward direction,
// `raycastDistance` long, on the interactable layer. What it hits is highlighted, turns the
// crosshair green and binds the action button to its Interactable; a desk's "CashTray" gets
// the pick, drop and refill buttons instead. `currentItem` is what the carried-cash stack
// picks from and drops into.
class interactableRaycast : public Component, public LookSource {
    VK_COMPONENT(interactableRaycast)
  public:
    GameObject* playerCamera = nullptr;  // position and forward cast the ray
    float raycastDistance = 5.0f;
    GameObject* currentItem = nullptr;  // the object looked at, or none
    Button* actionBTN = nullptr;        // the one action button; bound to what is looked at

    void Awake() override;
    void Update() override;

    // Highlights off, crosshair white, buttons hidden, pick and drop released.
    void ClearCurrentItem();
    // The tap variant: a ray from the main camera through a screen point (x, y in pixels,
    // z unused); runs Interact() of a highlighted Interactable it hits.
    void HandleInteraction(Vec3 inputPosition);

    // Scripts stand in for walking up to an object and facing it: until the player turns the
    // camera or walks, the ray finds `target` whenever the ray could find it at all (active,
    // on the interactable layer, with a collider on). Returns what the ray finds now, or
    // nullptr. A look ray without a camera simply holds `target`.
    GameObject* AimAt(GameObject* target);
    void ClearAim();
    GameObject* aimTarget() const { return aim_.Get(scene()); }

    // One look along the ray now (what Update does); the object hit, or nullptr.
    GameObject* LookNow();

    GameObject* LookedAtObject() const override { return currentItem; }

    static void Reflect(TypeBuilder<interactableRaycast>& t);

  private:
    bool CastRay(Vec3& origin, Vec3& direction, float& reach) const;
    GameObject* AimedHit() const;
    void LookAtHit(GameObject& o);
    void CashTrayButtons(GameObject& tray, Counter& desk);
    void SetButtonsShown(bool pick, bool drop, bool refill);
    void SetDot(bool green);
    bool AimBroken() const;

    // What the ray holds is kept with the object's id as well: an object destroyed meanwhile
    // is found missing by its id and never touched.
    struct Held {
        GameObject* object = nullptr;
        std::uint64_t id = 0;
        void Set(GameObject* o);
        GameObject* Get(const Scene& scene) const;
    };
    // Re-reads the slot: drops a destroyed item, adopts one a script put there.
    void CheckItem();

    Held aim_;
    Held item_;
    // Highlights switched on for what was hit, also when it is no item (a desk's body).
    Held lit_;
    Held litParent_;
};

// Switches the highlight (Outline) of an object on or off; nothing when it has none.
void SetHighlight(GameObject* object, bool on);
bool HasHighlight(const GameObject* object);

}  // namespace vk
