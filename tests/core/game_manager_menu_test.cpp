/*
 * Covers the manager's menu side: pausing, leaving for another scene, sounds and music, store
 * pages, timed notices and panels. The fixture's SetUp just registers the scenes, so each test
 * calls Load before it touches the manager. Some actions are called directly and others by name
 * through CallOperation, which has to accept the name. Results are read from the time scale, the
 * recorded audio requests, the log and the active flags of objects.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/game_events.h"
#include "game_manager_fixture.h"

namespace vk::testing {
namespace {

using Menu = SmallBank;

TEST_F(Menu, PauseWithoutTheLoadingPanelStopsTimeAtOnceAndResumeRestartsIt) {
    Load();
    gm().Pause();
    EXPECT_TRUE(Shown("pausePopup"));
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    // The time is read after the pause, so the thirty frames that follow are all that could move
    // it.
    const double before = engine.clock().time();
    Frames(30);
    EXPECT_DOUBLE_EQ(engine.clock().time(), before) << "game time stands while paused";

    gm().Resume();
    EXPECT_FALSE(Shown("pausePopup"));
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

// The loading panel as the pause meets it: a break that calls back once it has run.
TEST_F(Menu, PauseThroughTheLoadingPanelStopsTimeWhenThePanelHasRun) {
    Load();
    int breaks = 0;
    std::function<void()> resume;
    // A subscriber to this event makes Pause hand over to the panel instead of stopping time
    // itself. The handler keeps the callback without calling it, which holds the pause halfway so
    // that the state before and after can be checked.
    engine.scene()->events().Subscribe<LoadingBreakWanted>(nullptr,
                                                           [&](const LoadingBreakWanted& e) {
                                                               ++breaks;
                                                               resume = e.resume;
                                                           });
    gm().Pause();
    EXPECT_EQ(breaks, 1);
    EXPECT_FALSE(Shown("pausePopup")) << "the popup waits for the panel";
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    // Calling an empty function would throw, so the test stops here if the event brought no
    // callback.
    ASSERT_TRUE(resume);
    resume();
    EXPECT_TRUE(Shown("pausePopup"));
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    EXPECT_FALSE(logged.Contains("cannot call back"));
}

TEST_F(Menu, SettingsWithoutTheirPanelKeepTheGameRunning) {
    Load();
    gm().Setting();
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << "no panel, so nothing could set time going again";
    EXPECT_TRUE(logged.Contains("GameManager: no settings panel; the game keeps running"));
    // Setting left the time running, so it is stopped by hand; otherwise settingOFF would have
    // nothing visible to restore.
    engine.clock().SetTimeScale(0.0f);
    gm().settingOFF();
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

TEST_F(Menu, RestartAndMenuSetTimeGoingAndLoadTheirSceneAfterTheFrame) {
    struct Case {
        const char* op;
        const char* scene;
    };
    for (const Case& c : {Case{"Restart", "MainScene"}, Case{"MainMenue", "MainMenu"}}) {
        SCOPED_TRACE(c.op);
        // Each round loads the bank again, because the round before it ended in a scene change.
        Load();
        // The count is taken after Load, so the rise by one below belongs to the operation alone.
        const int loads = engine.scenes().loadCount();
        // Pausing first puts the time scale at 0, so the 1 read after the operation is its own
        // doing.
        gm().Pause();
        ASSERT_TRUE(gm().CallOperation(c.op));
        EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
        EXPECT_EQ(engine.scenes().loadCount(), loads)
            << "the asking scene is not torn down under it";
        // The load is spread over kAsyncLoadFrames frames; one more makes sure it has finished.
        Frames(SceneManager::kAsyncLoadFrames + 1);
        EXPECT_EQ(engine.scenes().loadCount(), loads + 1);
        EXPECT_EQ(engine.scenes().activeName(), c.scene);
    }
}

// Holds the operation's name, the clip it should request and the volume of that request.
struct SoundCase {
    const char* op;
    const char* clip;
    float volume;
};

// The clip names are the ones Build puts into the sound fields, and they can differ from the
// operation: pickSound plays pickCash, while PickCash plays picksplash. The click at 0.5 and the
// scan at 0.2 are the two that are not at full volume.
constexpr SoundCase kSounds[] = {
    {"ClickSound", "click", 0.5f},         {"pickSound", "pickCash", 1.0f},
    {"PickCash", "picksplash", 1.0f},      {"LevelUp", "levelup", 1.0f},
    {"thankyouSound", "thankyou", 1.0f},   {"doorSound", "door", 1.0f},
    {"ScanSound", "Scanning", 0.2f},       {"dropSound", "dropNozzle", 1.0f},
    {"picktrashSound", "pickTrash", 1.0f}, {"droptrashSound", "dropTrash", 1.0f},
    {"Atm_notify", "Atmfull", 1.0f},       {"Cashfull_notify", "Cashfull", 1.0f},
    {"NoCash_notify", "Nocash", 1.0f},
};

TEST_F(Menu, EverySoundPlaysItsClipAtItsVolumeOnlyWhileSoundIsOn) {
    Load();
    // Here 0 stands for sound on and 1 for sound off.
    for (int pref : {0, 1}) {
        store.StoreInt("SoundOnPref", pref);
        for (const SoundCase& c : kSounds) {
            SCOPED_TRACE(std::string(c.op) + " pref " + std::to_string(pref));
            // Earlier requests are dropped, so a size of one means that this operation asked for
            // exactly one sound.
            engine.audio().Clear();
            ASSERT_TRUE(gm().CallOperation(c.op));
            const auto& played = engine.audio().requests();
            if (pref == 0) {
                // This has to stop the test on failure, since the next lines read the first entry.
                ASSERT_EQ(played.size(), 1u);
                EXPECT_EQ(played[0].clip, c.clip);
                EXPECT_FLOAT_EQ(played[0].volume, c.volume);
                EXPECT_EQ(played[0].sourceObject, Obj("GameManager").id());
            } else {
                EXPECT_TRUE(played.empty());
            }
        }
        engine.audio().Clear();
        // SoundPlay takes the clip's name as an argument instead of from a field, and it obeys the
        // same preference.
        const std::vector<Value> voice{Value("Voice_Hello")};
        ASSERT_TRUE(gm().CallOperation("SoundPlay", voice));
        EXPECT_EQ(engine.audio().HasPlayed("Voice_Hello"), pref == 0);
    }
}

TEST_F(Menu, MusicSourcesAreTurnedDownAndUpTogether) {
    Load();
    gm().offBGMusicSources();
    for (AudioSource* s : gm().sounds.allBGaudio) EXPECT_FLOAT_EQ(s->volume, 0.0f);
    gm().onBGMusicSources();
    for (AudioSource* s : gm().sounds.allBGaudio) EXPECT_FLOAT_EQ(s->volume, 1.0f);
}

TEST_F(Menu, StorePagesOpenOnlyWebOrStoreAddresses) {
    struct Case {
        const char* address;
        bool opens;
    };
    Load();
    // The first two addresses open. The others fail for being empty, using a file scheme, holding
    // a space, holding quotes and semicolons, or having nothing after the scheme.
    for (const Case& c :
         {Case{"https://play.example.com/store/apps/details?id=vaultkeeper", true},
          Case{"market://details?id=vaultkeeper", true}, Case{"", false},
          Case{"file:///etc/passwd", false}, Case{"https://example.com/a b", false},
          Case{"https://example.com/\";reboot;\"", false}, Case{"https://", false}}) {
        SCOPED_TRACE(c.address);
        // The outcome is read from the log, so messages of the round before must be gone.
        logged.Clear();
        gm().RateusAddress = c.address;
        gm().Rateus();
        // Each address must give exactly one of the two messages. For the empty one this looks for
        // the bare prefix, so an opening message for whatever address would fail it.
        EXPECT_EQ(logged.Contains(std::string("Opening store page ") + c.address), c.opens);
        EXPECT_EQ(logged.Contains(std::string("GameManager: not a store page address: \"") +
                                  c.address + "\""),
                  !c.opens);
    }
    gm().moregamesAddress = "https://example.com/maker";
    gm().moregames();
    EXPECT_TRUE(logged.Contains("Opening store page https://example.com/maker"));
}

TEST_F(Menu, TheNoticeClearsItselfAfterItsTimeAndTheTaskLineStays) {
    Load();
    gm().stocknot();
    EXPECT_TRUE(Shown("Unlock_Text_Bg"));
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "Check Stocks Everyday");
    // The two waits bracket the notice's time: the text is still there after 2.9 seconds and gone
    // after 3.1.
    Wait(2.9f);
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "Check Stocks Everyday");
    Wait(0.2f);
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "");
    EXPECT_FALSE(Shown("Unlock_Text_Bg"));

    gm().Textupdate2();
    // Five seconds is well past the time at which the notice before this one went away.
    Wait(5.0f);
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "Pick Up Cash") << "this one stays until cleared";

    gm().SetTask("Deal With Customers");
    EXPECT_EQ(TextOf(gm().notices.CurrentTaskText), "Deal With Customers");
}

TEST_F(Menu, PanelsAndLayoutButtonsShowAndHide) {
    Load();
    gm().openShop();
    EXPECT_TRUE(Shown("shop"));
    gm().closeShop();
    EXPECT_FALSE(Shown("shop"));
    // The layout buttons start shown, so they are hidden first and then brought back.
    gm().Disable_Layoutbutons();
    EXPECT_FALSE(Shown("Layout1"));
    EXPECT_FALSE(Shown("Layout2"));
    gm().Enable_Layoutbutons();
    EXPECT_TRUE(Shown("Layout1"));
    EXPECT_TRUE(Shown("Layout2"));
    gm().HideControls();
    EXPECT_FALSE(Shown("TouchControls"));
    // Two calls show that the counter adds up and is not just set to one.
    gm().VideoCounter();
    gm().VideoCounter();
    EXPECT_EQ(gm().videoCounter, 2);
}

}  // namespace
}  // namespace vk::testing
