#include "sim/lib/pointer_actions.h"

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"
#include "sim/lib/scenario_resolve.h"

namespace vk {
namespace {

bool HasKind(const char* name) {
    return TypeRegistry::Get().Find(name) != nullptr;
}

}  // namespace

// What is missing is checked first: without it no name could be tapped, so that is the news.
// The ray casts plug in after the lookup once the camera and the look ray exist.
bool TapObject(Scene& scene, std::string_view path, std::string& error) {
    const bool colliders = HasKind("Collider");
    const bool camera = HasKind("Camera");
    if (!colliders || !camera) {
        const char* missing = !colliders && !camera ? "colliders and a main camera"
                              : !camera             ? "a main camera"
                                                    : "colliders";
        error = std::string("tap needs ") + missing + ", which this build does not have yet";
        return false;
    }
    if (!ResolveScenarioObject(scene, path, error)) return false;
    error = "tap: scenario taps do not cast through the camera and colliders yet";
    return false;
}

// The look ray is the player's interactableRaycast; the look puts the object in its slot,
// where the game's own code finds it from the next frame on.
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
    const FieldInfo* slot = ray->FindField("currentItem");
    if (!slot || !slot->set || !slot->set(*rays.front(), Value(target))) {
        error = "look: the look ray has no currentItem to hold " + target->Path();
        return false;
    }
    return true;
}

}  // namespace vk
