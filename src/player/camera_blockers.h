#pragma once

namespace vk {

class GameObject;
struct RaycastHit;

// What the follow camera must never look through from behind the manager: walls tagged
// "Wall" (solid ones; a trigger zone tagged so is only a zone), anything see-through that the
// ray meets (glass, the glass doors: a shown Look with alpha below 1, trigger or not) and people
// (customers, staff: a solid collider on a "Customer" or an animated figure). Columns and other
// solid things stay looked past. The manager itself, and what it carries, never block.
bool BlocksTheCamera(const RaycastHit& hit, const GameObject* manager);

}  // namespace vk
