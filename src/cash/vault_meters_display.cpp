/*
 * Scales a panel in and out according to where the player stands. Each LateUpdate asks Wanted for
 * the goal, moves the stored fraction toward it and writes that fraction as the panel's scale.
 */
#include "cash/vault_meters_display.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace vk {

// Without a Game the seated test is skipped. Height is ignored, and the edges count as inside:
// centre x 10 with size 4 accepts 8 to 12. A negative size works like its positive value.
bool VaultMetersDisplay::Wanted() const {
    if (!Player || Player->IsDestroyed() || !Player->activeInHierarchy()) return false;
    if (Game && Game->InSitState) return false;
    const Vec3 p = Player->transform().position();
    const Vec3 half = glm::abs(AreaSize) * 0.5f;
    return std::abs(p.x - AreaCentre.x) <= half.x && std::abs(p.z - AreaCentre.z) <= half.z;
}

void VaultMetersDisplay::LateUpdate() {
    if (!Panel || Panel->IsDestroyed()) return;
    const float target = Wanted() ? 1.0f : 0.0f;
    // Real time: the board answers the player even while the game's clock is slowed or stopped.
    const float step = PopSeconds > 0.0f && std::isfinite(PopSeconds)
                           ? scene().clock().unscaledDeltaTime() / PopSeconds
                           : 1.0f;
    // A 0.03 second frame with PopSeconds 0.15 moves the scale by 0.2, so a full pop takes about
    // five frames. A zero, negative or non-finite PopSeconds gives a step of 1 and jumps at once.
    // The min and max stop it overshooting.
    shown_ = target > shown_ ? std::min(target, shown_ + step) : std::max(target, shown_ - step);
    Panel->transform().SetLocalScale(Vec3(shown_, shown_, 1.0f));
}

void VaultMetersDisplay::Reflect(TypeBuilder<VaultMetersDisplay>& t) {
    t.field("Panel", &VaultMetersDisplay::Panel)
        .field("Player", &VaultMetersDisplay::Player)
        .field("Game", &VaultMetersDisplay::Game)
        .field("AreaCentre", &VaultMetersDisplay::AreaCentre)
        .field("AreaSize", &VaultMetersDisplay::AreaSize)
        .field("PopSeconds", &VaultMetersDisplay::PopSeconds);
}

}  // namespace vk
