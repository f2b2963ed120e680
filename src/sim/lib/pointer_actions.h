#pragma once

#include <string>
#include <string_view>

namespace vk {

class Scene;

// A tap on an object through the main camera, and turning the player's look ray onto one.
// Each needs engine parts this build may not have (colliders and a camera, the look ray); then
// it fails saying what is missing.
bool TapObject(Scene& scene, std::string_view path, std::string& error);
bool LookAtObject(Scene& scene, std::string_view path, std::string& error);

}  // namespace vk
