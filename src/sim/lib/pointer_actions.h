#pragma once

#include <string>
#include <string_view>

namespace vk {

class Scene;

// A tap on a customer through the main camera, and aiming the player's look ray at an object.
// A tap goes through the customer's own touch handling (DealWith) at its screen point and
// fails, saying why, when the handler is off or the touch would not reach the customer. A look
// needs the scene's one look ray (interactableRaycast); the game's ray finds the object at once
// and keeps it until the camera turns or the player walks; it fails when the object is not
// something the look ray can find (inactive, off its layer, without a collider).
bool TapObject(Scene& scene, std::string_view path, std::string& error);
bool LookAtObject(Scene& scene, std::string_view path, std::string& error);

}  // namespace vk
