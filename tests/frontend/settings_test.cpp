// The settings panel in the menu and behind the game's pause popup: the saved keys, the
// buttons shown, what the speakers do and the camera's turn rate.

#include <gtest/gtest.h>

#include <limits>

#include "frontend/later_start.h"
#include "frontend/music_on.h"
#include "frontend/setting_music.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/media/audio.h"
#include "platform/ui/slider.h"
#include "player/rpg_camera.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Starts the game on a chosen scene with chosen saved values, works the settings panel by button
// presses or direct SettingMusic calls, and checks the store, the buttons, the audio system and
// the camera against each other. Saved values have to be in the store before the scene starts,
// because the tests expect the panel and the camera to reflect them from the first frames. In the
// two sound prefs 0 means on and 1 means off. Sensitivity runs from 3 to 9 while the slider goes
// from 0 to 1.
constexpr const char* kPanel = "SettingsPanel/Window/";

// Writes the prefs between constructing the game and starting the scene; StartLater() leaves that
// gap open. The two frames at the end let the scene settle before a test looks at it.
struct Started {
    TestGame game{StartLater()};

    explicit Started(const char* scene,
                     std::initializer_list<std::pair<const char*, int>> ints = {},
                     std::optional<float> sensitivity = std::nullopt) {
        for (const auto& [key, value] : ints) game.store().StoreInt(key, value);
        if (sensitivity) game.store().StoreFloat("Sensitivity", *sensitivity);
        game.Start(scene);
        game.Frames(2);
    }
    AudioSystem& audio() { return game.engine().audio(); }
    SettingMusic& settings() { return *game.scene().Instance<SettingMusic>(); }
    // A path that finds no object gives false, the same answer as an inactive button.
    bool Shown(const char* button) {
        GameObject* o = game.Object(std::string(kPanel) + button);
        return o && o->activeSelf();
    }
    // The fallback -1 marks a key that was never saved and keeps it apart from a saved 0 or 1.
    int Saved(const char* key) { return game.store().LoadInt(key, -1); }
    std::size_t Clicks() { return audio().PlayCount("click"); }
};

// A press has to reach the saved pref, the button pair and the audio system together. Pressing
// MusicOnBtn, for example, saves MusicOnPref as 1, swaps in MusicOffBtn and disables music while
// effects stay enabled, so a mix-up of the two channels would show.
TEST(Settings, EachToggleSavesShowsTheOtherButtonAndReallySwitchesTheSound) {
    struct Case {
        const char* scene;
        const char* press;  // the button shown now
        const char* key;
        int saved;
        const char* shownAfter;
        const char* hiddenAfter;
        bool musicOn, sfxOn;
    };
    const Case cases[] = {
        {"MainMenu", "MusicOnBtn/Button", "MusicOnPref", 1, "MusicOffBtn", "MusicOnBtn", false,
         true},
        {"MainMenu", "SoundOnBtn/Button", "SoundOnPref", 1, "SoundOffBtn", "SoundOnBtn", true,
         false},
        {"MainScene", "MusicOnBtn/Button", "MusicOnPref", 1, "MusicOffBtn", "MusicOnBtn", false,
         true},
        {"MainScene", "SoundOnBtn/Button", "SoundOnPref", 1, "SoundOffBtn", "SoundOnBtn", true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.press);
        // A new game for each case, so a pref switched off by one does not carry into the next.
        Started s(c.scene);
        s.settings().ShowPanel(true);
        EXPECT_TRUE(s.audio().musicEnabled());
        ASSERT_TRUE(s.game.Press(std::string(kPanel) + c.press));
        EXPECT_EQ(s.Saved(c.key), c.saved);
        EXPECT_FALSE(s.game.store().HasPendingChanges()) << "saved at once";
        EXPECT_TRUE(s.Shown(c.shownAfter));
        EXPECT_FALSE(s.Shown(c.hiddenAfter));
        EXPECT_EQ(s.audio().musicEnabled(), c.musicOn);
        EXPECT_EQ(s.audio().sfxEnabled(), c.sfxOn);
    }
}

TEST(Settings, MusicOffStopsTheMenuMusicAndOnBringsItBack) {
    Started s("MainMenu");
    ASSERT_TRUE(s.audio().IsMusicPlaying());
    s.settings().OffMusic();
    EXPECT_FALSE(s.audio().IsMusicPlaying());
    EXPECT_FALSE(s.game.scene().KeptInstance<MusicOn>()->enabled());
    s.settings().OnMusic();
    EXPECT_TRUE(s.audio().IsMusicPlaying());
    // 0 is the saved form of on. A key that was never written would read as -1 here.
    EXPECT_EQ(s.Saved("MusicOnPref"), 0);
}

TEST(Settings, SavedPrefsShowTheirButtonsAndSilenceWhatIsOff) {
    Started s("MainMenu", {{"MusicOnPref", 1}, {"SoundOnPref", 1}});
    EXPECT_TRUE(s.Shown("MusicOffBtn"));
    EXPECT_FALSE(s.Shown("MusicOnBtn"));
    EXPECT_TRUE(s.Shown("SoundOffBtn"));
    EXPECT_FALSE(s.Shown("SoundOnBtn"));
    EXPECT_FALSE(s.audio().IsMusicPlaying());
    EXPECT_FALSE(s.audio().sfxEnabled());
    // Stricter than the IsMusicPlaying check: it also rules out music that started and was stopped
    // again during the first frames.
    EXPECT_EQ(s.audio().PlayCount("menu_music"), 0u) << "the music never started";
}

TEST(Settings, TheClickRidesOnTheMusicSoWithMusicOffItIsSilent) {
    struct Case {
        int musicPref, soundPref;
        std::size_t clicks;
    };
    // Both prefs must be 0 for the click to play. With music 1 and sound 0 there is no click,
    // although effects are not switched off.
    for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 0}, Case{0, 1, 0}}) {
        SCOPED_TRACE("music " + std::to_string(c.musicPref) + " sound " +
                     std::to_string(c.soundPref));
        Started s("MainMenu", {{"MusicOnPref", c.musicPref}, {"SoundOnPref", c.soundPref}});
        // Only the difference is compared, so clicks counted during the start do not matter.
        const std::size_t before = s.Clicks();
        s.settings().ButtonClickSound();
        EXPECT_EQ(s.Clicks() - before, c.clicks);
    }
}

TEST(Settings, SensitivitySetsTheCameraTurnAndIsSavedWithinItsRange) {
    struct Case {
        std::optional<float> saved;
        float slider;  // where the slider stands after the start
        float speed;
    };
    // The speed is 3 + 6 * slider, so a saved 7.5 puts the slider at (7.5 - 3) / 6 = 0.75. A saved
    // 12 is held to 9 and -4 to 3, while a missing or NaN value gives 6 with the slider at 0.5.
    const Case cases[] = {
        {std::nullopt, 0.5f, 6.0f},
        {3.0f, 0.0f, 3.0f},
        {7.5f, 0.75f, 7.5f},
        {12.0f, 1.0f, 9.0f},  // out of range: the slider at its end, the camera at 9
        {-4.0f, 0.0f, 3.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.5f, 6.0f},  // unreadable: the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "none");
        Started s("MainScene", {}, c.saved);
        EXPECT_NEAR(s.settings().sensitivitySlider->value(), c.slider, 1e-5f);
        EXPECT_NEAR(s.settings().CurrentSensitivity, c.speed, 1e-4f);
        EXPECT_NEAR(s.game.scene().Instance<RPGCamera>()->xSpeed, c.speed, 1e-4f);
        // The corrected value is written back as well: a saved 12 reads as 9 afterwards, and with
        // nothing saved the key now holds 6.
        EXPECT_NEAR(s.game.store().LoadFloat("Sensitivity", -1.0f), c.speed, 1e-4f);
    }
}

TEST(Settings, MovingTheSliderTurnsTheCameraFasterAndSurvivesARestart) {
    Started s("MainScene");
    RPGCamera* camera = s.game.scene().Instance<RPGCamera>();
    // Measures the turn made in one frame with the axis at 1, then zeroes the axis so later frames
    // add nothing. A falling angle is taken as a wrap past 360: going from 355 to 1 gives -354,
    // corrected to 6. This holds as long as one frame turns less than a full circle.
    auto turnOf = [&s](RPGCamera* cam) {
        const float before = cam->x;
        s.game.engine().input().SetAxis("Mouse X", 1.0f);
        s.game.Frames(1);
        s.game.engine().input().SetAxis("Mouse X", 0.0f);
        const float d = cam->x - before;
        return d < 0.0f ? d + 360.0f : d;
    };
    const float slow = turnOf(camera);
    // SetValue is tried only when SetValueFromUser returns false.
    ASSERT_TRUE(s.settings().sensitivitySlider->SetValueFromUser(1.0f) ||
                s.settings().sensitivitySlider->SetValue(1.0f));
    EXPECT_NEAR(camera->xSpeed, 9.0f, 1e-4f);
    const float fast = turnOf(camera);
    // The slider began at the default speed of 6, so at 9 an equal frame must turn the camera 1.5
    // times as far.
    EXPECT_NEAR(fast / slow, 9.0f / 6.0f, 0.01f);

    s.game.Restart();
    s.game.Frames(2);
    // Looked up again, since the camera pointer above was found before the restart.
    EXPECT_NEAR(s.game.scene().Instance<RPGCamera>()->xSpeed, 9.0f, 1e-4f);
    EXPECT_NEAR(s.settings().sensitivitySlider->value(), 1.0f, 1e-5f);
}

TEST(Settings, ThePausePopupsSettingsButtonOpensThePanelAndOkReturnsToThePausedGame) {
    Started s("MainScene");
    ASSERT_TRUE(s.game.Press("PauseBtn"));
    s.game.Wait(4.0);  // the loading panel's break before the popup
    ASSERT_TRUE(s.game.Object("pausePopup")->activeSelf());
    ASSERT_TRUE(s.game.Press("pausePopup/Window/SettingBtn"));
    EXPECT_TRUE(s.game.Object("SettingsPanel")->activeSelf());
    // Time must stay stopped while the settings open and close over the popup; here it is
    // ResumeBtn that brings the scale back to 1.
    EXPECT_EQ(s.game.engine().clock().timeScale(), 0.0f);
    ASSERT_TRUE(s.game.Press(std::string(kPanel) + "CloseBtn"));
    EXPECT_FALSE(s.game.Object("SettingsPanel")->activeSelf());
    EXPECT_EQ(s.game.engine().clock().timeScale(), 0.0f) << "still behind the pause popup";
    ASSERT_TRUE(s.game.Press("pausePopup/Window/ResumeBtn"));
    EXPECT_EQ(s.game.engine().clock().timeScale(), 1.0f);
}

TEST(Settings, FirsttimeMarksTheFirstStartOnce) {
    Started s("MainMenu");
    EXPECT_EQ(s.Saved("onstartsoundvalue"), -1);
    s.settings().Firsttime();
    EXPECT_EQ(s.Saved("onstartsoundvalue"), 1);
    // 5 differs from both 0 and 1, so any overwrite by the second call would be seen.
    s.game.store().StoreInt("onstartsoundvalue", 5);
    s.settings().Firsttime();
    EXPECT_EQ(s.Saved("onstartsoundvalue"), 5) << "only a 0 is turned into 1";
}

}  // namespace
}  // namespace vk
