/*
 * Drives the running game to check how the level-up panel takes over the screen and hands it back.
 * Showing the panel swaps the main camera, switches off the HUD and the effects canvas, and then
 * starts particles and sound on a delay. Pressing the close button undoes the swap and adds a
 * level-gain text. Each test saves a level through LevelsGame before the start and then shows the
 * panel, either by earning points or by activating it directly.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "levels_game.h"
#include "platform/engine/engine.h"
#include "platform/media/audio.h"
#include "platform/physics/camera.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace vk::levels {
namespace {

// Reads the component's enabled flag, not activeSelf as the HUD and camera checks do, so the
// object can stay active while its canvas is off.
bool EffectsCanvasOn(LevelsGame& g) {
    return g.game.Object("Effects")->GetComponent<UIRect>()->enabled();
}

TEST(LevelUpPanel, ShownItTakesTheScreenWithItsOwnCameraParticlesAndSound) {
    LevelsGame g;
    g.Start(4);
    // Sounds from the start are dropped here, so HasPlayed below can only report what the panel
    // played.
    g.game.engine().audio().Clear();
    g.bar().currentPoints = static_cast<float>(g.Required(4));
    g.bar().AddPoints(0);  // completes level 4: the panel shows level 5
    ASSERT_TRUE(g.game.Object("LevelUp_Panle")->activeSelf());

    EXPECT_EQ(g.game.Text("LevelUp_Panle/Window/LevelUpText"), "5");
    EXPECT_FALSE(g.game.Object("PlayerCam")->activeSelf());
    EXPECT_TRUE(g.game.Object("LevelUpCamera")->activeSelf());
    EXPECT_EQ(Camera::main(g.scene()), g.game.Object("LevelUpCamera")->GetComponent<Camera>());
    EXPECT_FALSE(g.game.Object("HUD")->activeSelf());
    EXPECT_FALSE(EffectsCanvasOn(g));
    EXPECT_FALSE(g.game.Object("LevelUp_Panle/Window/Particles")->activeSelf());

    // The effects come in order: the particles are on by 0.8 s, while the clip is still silent
    // then and is heard by 1.1 s.
    g.game.Wait(0.8);
    EXPECT_TRUE(g.game.Object("LevelUp_Panle/Window/Particles")->activeSelf());
    const std::string clip = g.scene().Instance<GameManager>()->sounds.levelup;
    EXPECT_FALSE(g.game.engine().audio().HasPlayed(clip));
    g.game.Wait(0.3);
    EXPECT_TRUE(g.game.engine().audio().HasPlayed(clip));
}

TEST(LevelUpPanel, HiddenItGivesTheScreenBackAndShowsTheLevelGain) {
    LevelsGame g;
    g.Start(2);
    g.game.Object("LevelUp_Panle")->SetActive(true);
    g.game.Frames(1);
    GameObject* canvas = g.game.Object("LevelcanvasRect");
    // Counted while the panel is still open, so the one extra child after closing must be the
    // level-gain text.
    const std::size_t effects = canvas->transform().children().size();

    ASSERT_TRUE(g.game.Press("LevelUp_Panle/Window/CloseBtn"));
    EXPECT_FALSE(g.game.Object("LevelUp_Panle")->activeSelf());
    EXPECT_TRUE(g.game.Object("PlayerCam")->activeSelf());
    EXPECT_FALSE(g.game.Object("LevelUpCamera")->activeSelf());
    EXPECT_EQ(Camera::main(g.scene()), g.game.Object("PlayerCam")->GetComponent<Camera>());
    EXPECT_TRUE(g.game.Object("HUD")->activeSelf());
    EXPECT_TRUE(EffectsCanvasOn(g));
    g.game.Frames(1);
    ASSERT_EQ(canvas->transform().children().size(), effects + 1);
    EXPECT_EQ(canvas->transform().children().back()->gameObject().GetComponent<Text>()->text, "+1");
}

TEST(LevelUpPanel, TheSoundStaysOffWhileSoundIsSwitchedOff) {
    LevelsGame g;
    g.Preset("SoundOnPref", 1);
    g.Start(2);
    g.game.Object("LevelUp_Panle")->SetActive(true);
    // Longer than the 1.1 s by which the clip is heard in the first test, so silence here does not
    // come from asking too early.
    g.game.Wait(1.2);
    EXPECT_FALSE(
        g.game.engine().audio().HasPlayed(g.scene().Instance<GameManager>()->sounds.levelup));
}

}  // namespace
}  // namespace vk::levels
