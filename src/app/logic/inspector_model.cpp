/*
 * Reads live scene objects into plain text and finds the object to inspect. InspectObject copies
 * an object's state and its components' registered fields through their type information, so it
 * needs no knowledge of the component classes. CrosshairObject prefers the game's own look ray and
 * falls back on a ray cast from the main camera.
 */
#include "app/logic/inspector_model.h"

#include "platform/core/scene.h"
#include "platform/core/type_info.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/camera.h"
#include "platform/physics/physics_world.h"

namespace vk {
namespace {

// Long lists (a tray's bundles) would fill the window; show their start.
constexpr std::size_t kMaxValueText = 160;

std::string Shorten(std::string text) {
    // The three dots count towards the limit: a longer text keeps 157 characters and ends up at
    // exactly 160.
    if (text.size() > kMaxValueText) text = text.substr(0, kMaxValueText - 3) + "...";
    return text;
}

}  // namespace

InspectedObject InspectObject(GameObject& object) {
    InspectedObject out;
    out.path = object.Path();
    out.tag = object.tag;
    out.layer = object.layer;
    out.active = object.activeInHierarchy();
    out.position = object.transform().position();
    for (const auto& c : object.components()) {
        if (c->IsDestroyed()) continue;
        const TypeInfo& type = c->Type();
        InspectedComponent comp;
        comp.kind = type.name;
        comp.enabled = c->enabled();
        for (const FieldInfo& f : type.fields) {
            InspectedField field;
            field.name = f.name;
            // A field without a setter is shown as read-only even if it is not marked so; one
            // without a getter shows "?".
            field.readOnly = f.readOnly || !f.set;
            field.value = f.get ? Shorten(ValueToText(f.get(*c))) : "?";
            comp.fields.push_back(std::move(field));
        }
        out.components.push_back(std::move(comp));
    }
    return out;
}

GameObject* CrosshairObject(Scene& scene, float width, float height, std::string* how) {
    // Looked up by registered name, so a missing type, a missing field or an empty or destroyed
    // item simply leads on to the camera ray.
    if (const TypeInfo* ray = TypeRegistry::Get().Find("interactableRaycast")) {
        if (const FieldInfo* slot = ray->FindField("currentItem"); slot && slot->get) {
            for (Component* c : scene.FindComponentsOfKind(*ray, false)) {
                const Value v = slot->get(*c);
                if (auto* const* o = v.Get<GameObject*>(); o && *o && !(*o)->IsDestroyed()) {
                    if (how) *how = "look ray";
                    return *o;
                }
            }
        }
    }
    Camera* camera = Camera::main(scene);
    if (!camera) return nullptr;
    const Ray r = camera->ScreenPointToRay(width * 0.5f, height * 0.5f, width, height);
    // The camera looks over the manager's shoulder: the manager is not what it points at.
    for (const RaycastHit& hit :
         scene.System<PhysicsWorld>().RaycastAll(r.origin, r.direction, 100.0f)) {
        if (!hit.object) continue;
        bool player = false;
        // The whole parent chain is checked, since the collider that was hit may sit on a child of
        // the tagged object.
        for (const Transform* t = &hit.object->transform(); t; t = t->parent())
            player = player || t->gameObject().CompareTag("Player");
        if (player) continue;
        if (how) *how = "camera ray";
        return hit.object;
    }
    return nullptr;
}

int CountAgents(Scene& scene) {
    int n = 0;
    for (NavMeshAgent* a : scene.FindObjectsOfType<NavMeshAgent>())
        n += a->isActiveAndEnabled() ? 1 : 0;
    return n;
}

}  // namespace vk
