#pragma once

namespace vk {

class GameObject;

// What the player's look ray rests on, for parts below the interaction folder that act on it
// (the carried-cash stack picks from the tray looked at). The look ray implements it.
class LookSource {
  public:
    virtual ~LookSource() = default;
    virtual GameObject* LookedAtObject() const = 0;
};

}  // namespace vk
