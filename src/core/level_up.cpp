/*
 * Hands the screen to the level-up panel while its component is enabled and gives it back on
 * disable. OnEnable reads the saved level, hides the normal view and starts Staging, which shows
 * the particles and then calls GameManager::LevelUp. The staged_ flag ties both ends together:
 * OnDisable restores the view only after an OnEnable took it.
 */
#include "core/level_up.h"

#include <string>

#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "platform/core/first_part.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace vk {

namespace {

constexpr float kParticlesDelay = 0.75f;
constexpr float kSoundDelay = 1.0f;

}  // namespace

void LevelUp::OnEnable() {
    const SaveStore* store = services().store;
    // The number comes from the save and not from LevelBarHandling, so a new level must be saved
    // before the panel is enabled.
    level = store ? LoadSavedInt(*this, "CurrentLevel", 1) : 1;
    if (levelText) levelText->text = std::to_string(level);

    auto* gm = scene().Instance<GameManager>();
    Show(gm ? gm->PlayerCam : nullptr, false);
    Show(stillCamera, true);
    Show(mainCanvas, false);
    SetPartsEnabled<UIRect>(secondaryCanvas, false);
    Show(indicator, false);
    Show(particles, false);
    staged_ = true;
    StartCoroutine(Staging(), "Staging");
}

Routine LevelUp::Staging() {
    co_await WaitForSeconds(kParticlesDelay);
    Show(particles, true);
    co_await WaitForSeconds(kSoundDelay - kParticlesDelay);
    if (auto* gm = scene().Instance<GameManager>()) gm->LevelUp();
}

void LevelUp::OnDisable() {
    // The scene going away disables everything; there is nothing to give back then.
    if (!staged_ || gameObject().IsDestroyed()) return;
    // Cleared before the restore, so a second disable without an enable in between returns early.
    staged_ = false;
    auto* gm = scene().Instance<GameManager>();
    Show(gm ? gm->PlayerCam : nullptr, true);
    Show(stillCamera, false);
    Show(mainCanvas, true);
    SetPartsEnabled<UIRect>(secondaryCanvas, true);
    Show(indicator, true);
    Show(particles, false);
    if (auto* score = scene().Instance<ScoreManager>()) score->LevelUp_text();
}

void LevelUp::Reflect(TypeBuilder<LevelUp>& t) {
    t.field("level", &LevelUp::level)
        .field("levelText", &LevelUp::levelText)
        .field("stillCamera", &LevelUp::stillCamera)
        .field("mainCanvas", &LevelUp::mainCanvas)
        .field("secondaryCanvas", &LevelUp::secondaryCanvas)
        .field("indicator", &LevelUp::indicator)
        .field("particles", &LevelUp::particles);
}

}  // namespace vk
