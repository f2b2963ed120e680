#include "sim/lib/pointer_actions.h"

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

bool LookAtObject(Scene& scene, std::string_view path, std::string& error) {
    if (!HasKind("interactableRaycast")) {
        error =
            "look needs the player's look ray (interactableRaycast), which this build does not "
            "have yet";
        return false;
    }
    if (!ResolveScenarioObject(scene, path, error)) return false;
    error = "look: scenario looks do not drive the player's look ray yet";
    return false;
}

}  // namespace vk
