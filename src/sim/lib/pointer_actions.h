#pragma once

#include <string>
#include <string_view>

namespace vk {

class Scene;

// A tap on an object through the main camera, and turning the player's look ray onto one.
// A tap needs engine parts this build may not have (colliders and a camera) and fails saying
// what is missing. A look needs the scene's one look ray (interactableRaycast); it holds the
// object from the next frame on, until another look or the game changes it.
bool TapObject(Scene& scene, std::string_view path, std::string& error);
bool LookAtObject(Scene& scene, std::string_view path, std::string& error);

}  // namespace vk
