/*
 * Finds what the player is looking at each frame and offers the matching buttons. Update calls
 * LookNow, which casts a ray from the camera, or uses a target set by AimAt, then clears the old
 * item and hands a new hit to LookAtHit for highlights, crosshair and buttons. Objects may be
 * destroyed between frames, so remembered ones are kept as a pointer with an id and checked
 * through the scene before use. HandleInteraction is a separate path that runs a highlighted point
 * straight from a screen position.
 */
#include "customers/interactable_raycast.h"
#include "core/game_manager_parts.h"

#include <algorithm>
#include <cstdint>

#include "cash/counter.h"
#include "cash/departments.h"
#include "cash/player_object_holder_manager.h"
#include "cash/rack_manager.h"
#include "core/game_manager.h"
#include "customers/interactable.h"
#include "platform/base/log.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/media/look.h"
#include "platform/physics/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace vk {

namespace {

constexpr int kBundle = PlayerObjectHolderManager::kBundle;
// A mask with the single bit of the interactable layer, so objects on other layers are neither hit
// nor able to block the ray.
constexpr int kLookMask = 1 << GameManager::kInteractableLayer;

// Also rejects an object that is marked destroyed while its pointer can still be reached.
bool Alive(const GameObject* o) {
    return o && !o->IsDestroyed();
}

// The press of the action button reaches the point by its object, so a point destroyed
// meanwhile (a customer who left) is simply not found.
void BindAction(Button& button, Scene& scene, GameObject& point) {
    const std::uint64_t id = point.id();
    // Replacing the listeners, not adding one, keeps a press from also running the points looked
    // at earlier.
    button.onClick.ReplaceListeners([&scene, id] {
        GameObject* o = scene.FindById(id);
        if (!Alive(o)) return;
        // The enabled state is read at the press, so a point switched off after binding does
        // nothing.
        if (auto* i = o->GetComponent<Interactable>(); i && i->enabled()) i->Interact();
    });
}

}  // namespace

// Accepts null, destroyed objects and objects without an Outline, which lets callers pass lookups
// unchecked.
void SetHighlight(GameObject* object, bool on) {
    if (!Alive(object)) return;
    if (auto* outline = object->GetComponent<Outline>()) outline->SetEnabled(on);
}

bool HasHighlight(const GameObject* object) {
    return Alive(object) && object->GetComponent<Outline>() != nullptr;
}

void interactableRaycast::Awake() {
    scene().RegisterInstance<interactableRaycast>(this, InstancePolicy::FirstStays);
}

// The object must be alive here, because its id is read at once.
void interactableRaycast::Held::Set(GameObject* o) {
    object = o;
    id = o ? o->id() : 0;
}

GameObject* interactableRaycast::Held::Get(const Scene& scene) const {
    if (!object) return nullptr;
    // The stored pointer is only compared, never followed, until the id lookup returns the same
    // live object. That makes a slot whose object has been freed read as null.
    GameObject* found = scene.FindById(id);
    return found == object && !found->IsDestroyed() ? found : nullptr;
}

// currentItem can be written from outside, so a mismatch with the slot means a new assignment and
// is adopted. A match whose object has died empties both. It has to run before currentItem is
// followed.
void interactableRaycast::CheckItem() {
    if (currentItem != item_.object) {
        item_.Set(currentItem);  // put there by a script or a test, alive now
    } else if (currentItem && !item_.Get(scene())) {
        currentItem = nullptr;
        item_.Set(nullptr);
    }
}

void interactableRaycast::Update() {
    LookNow();
}

bool interactableRaycast::AimBroken() const {
    // No aim is not a broken aim. A target that was destroyed or became inactive is broken even
    // when there is no input service.
    if (!aim_.object) return false;
    GameObject* aim = aim_.Get(scene());
    if (!aim || !aim->activeInHierarchy()) return true;
    // Turning the camera or walking ends what the script aimed at.
    const Input* input = services().input;
    if (!input) return false;
    for (const char* axis : {"Mouse X", "Mouse Y", "Horizontal", "Vertical"}) {
        if (input->GetAxis(axis) != 0.0f) return true;
    }
    return false;
}

bool interactableRaycast::CastRay(Vec3& origin, Vec3& direction, float& reach) const {
    if (!Alive(playerCamera)) return false;
    origin = playerCamera->transform().position();
    direction = playerCamera->transform().forward();
    reach = raycastDistance;
    return true;
}

GameObject* interactableRaycast::AimedHit() const {
    // The aimed object stands within reach, facing the camera: the ray finds it while it is
    // something the ray can find at all (active, on the layer, with a collider switched on).
    GameObject* aim = aim_.Get(scene());
    if (!aim || !aim->activeInHierarchy() || !LayerInMask(aim->layer, kLookMask)) return nullptr;
    for (Collider* c : aim->GetComponents<Collider>()) {
        if (c->enabled()) return aim;
    }
    return nullptr;
}

GameObject* interactableRaycast::LookNow() {
    CheckItem();
    // A broken aim is dropped before the search, so the same call already falls back to the real
    // ray.
    if (AimBroken()) aim_.Set(nullptr);
    Vec3 origin{0.0f};
    Vec3 direction{0.0f};
    float reach = 0.0f;
    // Without a camera there is no ray: the slot keeps what it was given.
    if (!CastRay(origin, direction, reach)) return currentItem;

    GameObject* o = nullptr;
    // While an aim is set the ray is not cast at all; if the target cannot be hit, the result is
    // nothing, not whatever stands behind it.
    if (aim_.object) {
        o = AimedHit();
    } else {
        const auto hit =
            scene().System<PhysicsWorld>().Raycast(origin, direction, reach, kLookMask);
        if (hit && Alive(hit->object)) o = hit->object;
    }
    if (!o) {
        ClearCurrentItem();
        return nullptr;
    }
    // An item looked at steadily is left as it is, so its buttons are not worked out again each
    // frame. A hit that is not an item never equals currentItem, so it is cleared and lit anew
    // every time.
    if (o == currentItem) return o;
    ClearCurrentItem();
    LookAtHit(*o);
    // LookAtHit may have changed currentItem, so the slot is brought in line afterwards.
    item_.Set(currentItem);
    return o;
}

void interactableRaycast::LookAtHit(GameObject& o) {
    if (HasHighlight(&o)) {
        SetHighlight(&o, true);
        lit_.Set(&o);
        SetDot(true);
    }

    Transform* parent = o.transform().parent();
    Counter* desk = parent ? parent->gameObject().GetComponent<Counter>() : nullptr;
    // A tray counts only by this exact name and with a Counter on its parent. It becomes the item
    // even without an Interactable, and the desk is lit along with it.
    if (o.name == "CashTray" && desk) {
        currentItem = &o;
        desk->CanWithDraw(kBundle);
        if (HasHighlight(&desk->gameObject())) {
            SetHighlight(&desk->gameObject(), true);
            litParent_.Set(&desk->gameObject());
            SetDot(true);
        }
        CashTrayButtons(o, *desk);
    } else {
        SetButtonsShown(false, false, false);
    }

    // A point switched off (the bought ticket machine) offers nothing.
    if (const auto* point = o.GetComponent<Interactable>(); point && point->enabled()) {
        currentItem = &o;
        if (actionBTN) {
            actionBTN->gameObject().SetActive(true);
            BindAction(*actionBTN, scene(), o);
        }
    }
}

// P is the money the player carries, L the most they can carry and D the money on the desk.
void interactableRaycast::CashTrayButtons(GameObject& /*tray*/, Counter& desk) {
    auto* holder = scene().FindObjectOfType<PlayerObjectHolderManager>(true);
    const int P = holder ? holder->Money : 0;
    const int L = holder ? holder->MoneyLimit : 0;
    const int D = desk.Money;

    bool pick = false;
    bool drop = false;
    // The first matching case wins. Empty hands before a desk with more than a bundle can only
    // pick, and full hands can only drop. Otherwise WithDrawlimit allows picking, and dropping
    // needs at least one bundle: with P equal to kBundle, L three times that and WithDrawlimit
    // true, both buttons show.
    if (P == 0 && D > kBundle) {
        pick = true;
    } else if (P == L) {
        drop = true;
    } else if (desk.WithDrawlimit) {
        pick = true;
        drop = P >= kBundle;
    } else {
        drop = P >= kBundle;
    }

    bool refill = false;
    const bool paysOut = PaysOut(desk.Department);
    auto* racks = scene().Instance<RackManager>();
    if (paysOut && !desk.Islocked()) {
        desk.CanWithDraw(kBundle);
        // Refill is for a desk that pays out, is unlocked and has WithDrawlimit false, while the
        // player holds less than a bundle. At P equal to kBundle it is not offered.
        if (!desk.WithDrawlimit && P < kBundle) {
            log().Info("refill here");
            refill = true;
            if (racks && racks->b_Counter_Cash_Refill) {
                // The listener keeps the desk's id, not its pointer, since the desk may be gone by
                // the time of the press.
                const std::uint64_t id = desk.gameObject().id();
                Scene& s = scene();
                racks->b_Counter_Cash_Refill->onClick.ReplaceListeners([&s, id] {
                    GameObject* o = s.FindById(id);
                    if (!Alive(o)) return;
                    if (auto* k = o->GetComponent<Counter>()) k->Refill_Counter_WatchVideo();
                });
            }
        }
    }
    // All three states are set together, so nothing shown for an earlier tray is left over.
    SetButtonsShown(pick, drop, refill);
}

void interactableRaycast::SetButtonsShown(bool pick, bool drop, bool refill) {
    if (auto* gm = scene().Instance<GameManager>()) {
        Show(gm->DepositPick, pick);
        Show(gm->DepositDrop, drop);
    }
    if (auto* racks = scene().Instance<RackManager>(); racks && racks->b_Counter_Cash_Refill)
        racks->b_Counter_Cash_Refill->gameObject().SetActive(refill);
}

void interactableRaycast::SetDot(bool green) {
    auto* gm = scene().Instance<GameManager>();
    Image* dot = gm && gm->DOT ? gm->DOT->GetComponent<Image>() : nullptr;
    if (!dot) return;
    dot->color = green ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f);
    dot->alpha = 1.0f;
}

// Undoes what LookAtHit switched on, in two parts: the highlights it recorded, then the item with
// its buttons.
void interactableRaycast::ClearCurrentItem() {
    CheckItem();
    // A highlight switched on for an object that is not an item (a desk body) goes off too;
    // otherwise it and the green crosshair would stay after the player looked away.
    if (lit_.object || litParent_.object) {
        // Get gives null for an object that has since been destroyed, and SetHighlight ignores it.
        SetHighlight(lit_.Get(scene()), false);
        SetHighlight(litParent_.Get(scene()), false);
        lit_.Set(nullptr);
        litParent_.Set(nullptr);
        SetDot(false);
    }
    // A hit that was only lit ends here, as it was never an item with buttons to hide.
    if (!currentItem) return;
    SetHighlight(currentItem, false);
    if (Transform* p = currentItem->transform().parent()) SetHighlight(&p->gameObject(), false);
    SetDot(false);
    currentItem = nullptr;
    item_.Set(nullptr);
    if (actionBTN) actionBTN->gameObject().SetActive(false);
    SetButtonsShown(false, false, false);
    if (auto* holder = scene().FindObjectOfType<PlayerObjectHolderManager>(true)) {
        // Looking away counts as letting go of both cash buttons, which are hidden now and could
        // be held at this moment.
        holder->OnPickReleased();
        holder->OnDropReleased();
    }
}

void interactableRaycast::HandleInteraction(Vec3 inputPosition) {
    Camera* cam = Camera::main(scene());
    const Input* input = services().input;
    if (!cam) return;
    // Without an input service the reference screen size is used to turn the position into a ray.
    const float w = input ? input->screenWidth() : Input::kReferenceWidth;
    const float h = input ? input->screenHeight() : Input::kReferenceHeight;
    const Ray ray = cam->ScreenPointToRay(inputPosition.x, inputPosition.y, w, h);
    const auto hit = scene().System<PhysicsWorld>().Raycast(ray, raycastDistance, kLookMask);
    if (!hit || !Alive(hit->object)) return;
    auto* point = hit->object->GetComponent<Interactable>();
    auto* outline = hit->object->GetComponent<Outline>();
    // An enabled outline is required, so a tap works only on a point that is highlighted at that
    // moment, not on just anything within reach.
    if (point && outline && outline->enabled()) point->Interact();
}

// The old item is cleared first so its highlight and buttons do not outlive it. With a camera,
// LookNow settles the result at once; without one, the target simply becomes the item, with no
// highlight or button. A null or destroyed target leaves no aim, and the ordinary ray decides.
GameObject* interactableRaycast::AimAt(GameObject* target) {
    ClearCurrentItem();
    aim_.Set(Alive(target) ? target : nullptr);
    if (!Alive(playerCamera)) {
        currentItem = aim_.object;
        item_.Set(currentItem);
        return currentItem;
    }
    return LookNow();
}

// Only the aim goes; the current item stays until the next look finds something else or nothing.
void interactableRaycast::ClearAim() {
    aim_.Set(nullptr);
}

void interactableRaycast::Reflect(TypeBuilder<interactableRaycast>& t) {
    using R = interactableRaycast;
    t.field("playerCamera", &R::playerCamera)
        .field("raycastDistance", &R::raycastDistance)
        .field("currentItem", &R::currentItem)
        .field("actionBTN", &R::actionBTN)
        .readonly("aimTarget", [](const R& r) { return r.aimTarget(); })
        .op("ClearCurrentItem", &R::ClearCurrentItem)
        .op("HandleInteraction", &R::HandleInteraction)
        .op("AimAt", &R::AimAt)
        .op("ClearAim", &R::ClearAim);
}

}  // namespace vk
