#include "sim/lib/pointer_actions.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"
#include "platform/physics/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "sim/lib/scenario_resolve.h"

namespace vk {
namespace {

bool HasKind(const char* name) {
    return TypeRegistry::Get().Find(name) != nullptr;
}

std::string Point(float x, float y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", static_cast<double>(x), static_cast<double>(y));
    return buf;
}

// The middle of the first solid collider in the object or below it, else its position.
Vec3 AimPoint(const GameObject& object) {
    std::vector<const GameObject*> todo{&object};
    while (!todo.empty()) {
        const GameObject* o = todo.back();
        todo.pop_back();
        for (const auto& c : o->components()) {
            const auto* collider = dynamic_cast<const Collider*>(c.get());
            if (!collider || c->IsDestroyed() || !collider->enabled() || collider->isTrigger())
                continue;
            const Aabb b = collider->bounds();
            return (b.min + b.max) * 0.5f;
        }
        for (const Transform* child : o->transform().children())
            todo.push_back(&child->gameObject());
    }
    return object.transform().position();
}

// Calls a registered operation by name and hands back its result.
bool CallOp(Component& c, const char* name, const std::vector<Value>& args, Value& result) {
    const OpInfo* op = c.Type().FindOp(name);
    if (!op || op->params.size() != args.size()) return false;
    result = op->invoke(c, args);
    return true;
}

}  // namespace

// What is missing is checked first: without it nothing could be tapped, so that is the news.
// The tap itself is the customer's own touch handling (DealWith): a touch at the customer's
// screen point, tested against the interface and the main camera's ray as a finger would be.
bool TapObject(Scene& scene, std::string_view path, std::string& error) {
    if (!HasKind("Camera")) {
        error = "tap needs a main camera, which this build does not have yet";
        return false;
    }
    GameObject* target = ResolveScenarioObject(scene, path, error);
    if (!target) return false;
    const TypeInfo* handlerKind = TypeRegistry::Get().Find("DealWith");
    if (!handlerKind) {
        error =
            "tap needs the customers' tap handler (DealWith), which this build does not have "
            "yet";
        return false;
    }
    Component* handler = target->GetComponent(*handlerKind);
    if (!handler) {
        error = target->Path() + " has no tap handler (DealWith): only customers can be tapped";
        return false;
    }
    if (!handler->enabled()) {
        error = "the tap handler (DealWith) of " + target->Path() +
                " is switched off: the customer is not standing in its desk's serving zone";
        return false;
    }
    Camera* cam = Camera::main(scene);
    if (!cam) {
        error = "tap needs a main camera (a Camera tagged MainCamera), and none is on";
        return false;
    }
    const Input* input = scene.services().input;
    const float w = input ? input->screenWidth() : Input::kReferenceWidth;
    const float h = input ? input->screenHeight() : Input::kReferenceHeight;
    const Vec3 screen = cam->WorldToScreenPoint(AimPoint(*target), w, h);
    if (screen.z <= 0.0f || screen.x < 0.0f || screen.y < 0.0f || screen.x > w || screen.y > h) {
        error = target->Path() + " is not on screen: the main camera sees it at " +
                Point(screen.x, screen.y) + (screen.z <= 0.0f ? ", behind it" : "");
        return false;
    }
    Value counted;
    if (!CallOp(*handler, "TapAt", {Value(screen.x), Value(screen.y), Value(0)}, counted)) {
        error = "the tap handler (DealWith) has no TapAt operation to take a touch";
        return false;
    }
    if (auto* ok = counted.Get<bool>(); ok && *ok) return true;
    const Ray ray = cam->ScreenPointToRay(screen.x, screen.y, w, h);
    const auto hit = scene.System<PhysicsWorld>().Raycast(ray, kInfiniteDistance, kAllLayers,
                                                          QueryTriggers::Ignore);
    error = "the touch at " + Point(screen.x, screen.y) + " did not reach " + target->Path();
    if (hit && hit->object)
        error += ": the main camera's ray hits " + hit->object->Path() + " first";
    return false;
}

// The look ray is the player's interactableRaycast. A look aims it at the object, as if the
// player had walked up and faced it: the game's own look finds the object (and shows what it
// offers) at once and every frame after, until the camera turns or the player walks.
bool LookAtObject(Scene& scene, std::string_view path, std::string& error) {
    const TypeInfo* ray = TypeRegistry::Get().Find("interactableRaycast");
    if (!ray) {
        error =
            "look needs the player's look ray (interactableRaycast), which this build does not "
            "have yet";
        return false;
    }
    GameObject* target = ResolveScenarioObject(scene, path, error);
    if (!target) return false;
    const std::vector<Component*> rays = scene.FindComponentsOfKind(*ray, true);
    if (rays.size() != 1) {
        error = rays.empty()
                    ? "look needs the player's look ray (interactableRaycast), and this scene has "
                      "none"
                    : "look needs one look ray (interactableRaycast), and this scene has " +
                          std::to_string(rays.size());
        return false;
    }
    Value seen;
    if (!CallOp(*rays.front(), "AimAt", {Value(target)}, seen)) {
        error = "look: the look ray cannot be aimed at " + target->Path();
        return false;
    }
    const auto* hit = seen.Get<GameObject*>();
    if (hit && *hit == target) return true;
    error = "the look ray cannot find " + target->Path() +
            ": it is inactive, off the interactable layer or without a collider switched on";
    return false;
}

}  // namespace vk
