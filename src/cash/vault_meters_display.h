#pragma once

#include "platform/core/reflect.h"

namespace vk {

class GameManager;

// Shows the vault's meters where they mean something: while the player stands in the staff
// area by the cash table and the vault (a box on the floor, `AreaCentre` and `AreaSize`), and not
// while seated at a desk's terminal. The board pops in and out by its scale, so what the meters
// say and keep is untouched.
class VaultMetersDisplay : public Component {
    VK_COMPONENT(VaultMetersDisplay)
  public:
    GameObject* Panel = nullptr;
    GameObject* Player = nullptr;
    GameManager* Game = nullptr;
    Vec3 AreaCentre{0.0f};
    Vec3 AreaSize{0.0f};
    float PopSeconds = 0.15f;

    void LateUpdate() override;
    // Whether the board is wanted now (the player in the area and not seated).
    bool Wanted() const;
    // 0 hidden .. 1 fully shown.
    float shown() const { return shown_; }

    static void Reflect(TypeBuilder<VaultMetersDisplay>& t);

  private:
    float shown_ = 0.0f;
};

}  // namespace vk
