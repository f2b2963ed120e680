// What outlives a scene change besides the music: the advert clock, which counts on for the
// whole run, and the loading panel, which the bank makes, the menu uses and a newer panel
// replaces. Exactly one of each after any round of scenes, and nothing left pointing at a
// scene that went.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_events.h"
#include "frontend/later_start.h"
#include "frontend/music_on.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/text.h"
#include "platform/video/watch_video.h"
#include "rewards/ad_load.h"
#include "rewards/timer_class.h"
#include "support/test_game.h"

namespace vk {
namespace {

struct KeptRun {
    TestGame game{StartLater()};

    std::vector<Scene*> Scenes() {
        std::vector<Scene*> all{&game.scene()};
        for (Scene* s : game.engine().scenes().keptScenes()) all.push_back(s);
        return all;
    }
    template <class T>
    std::vector<T*> Live() {
        std::vector<T*> out;
        for (Scene* s : Scenes())
            for (T* c : s->FindObjectsOfType<T>(true)) out.push_back(c);
        return out;
    }
    void Go(const std::string& scene) {
        ASSERT_TRUE(game.engine().scenes().LoadScene(scene)) << scene;
        game.Frames(2);  // the copies that go are gone at the end of the first frame
        ASSERT_EQ(game.engine().scenes().activeName(), scene);
    }
    TimerClass* Clock() { return game.scene().KeptInstance<TimerClass>(); }
    AdLoad* Panel() { return game.scene().KeptInstance<AdLoad>(); }
};

TEST(KeptAcrossScenes, TheAdvertClockIsOneForTheRunAndCountsOnThroughEveryScene) {
    KeptRun r;
    r.game.Start("Splash");
    r.game.Frames(1);
    TimerClass* first = r.Clock();
    ASSERT_NE(first, nullptr);
    r.game.Wait(5.0);
    EXPECT_EQ(first->elapsedTime, 5);
    int before = first->elapsedTime;
    for (const char* scene : {"MainScene", "MainMenu", "Loading", "MainMenu", "MainScene"}) {
        SCOPED_TRACE(scene);
        r.Go(scene);
        ASSERT_EQ(r.Live<TimerClass>().size(), 1u) << "no second clock";
        EXPECT_EQ(r.Clock(), first) << "the first clock of the run stays";
        EXPECT_TRUE(first->held());
        EXPECT_GE(first->elapsedTime, before) << "the count did not start over";
        r.game.Wait(2.0);
        EXPECT_GE(first->elapsedTime, before + 2);
        before = first->elapsedTime;
    }
    EXPECT_EQ(r.Live<MusicOn>().size(), 1u);
}

TEST(KeptAcrossScenes, TheAdvertClockOpensAfterItsIntervalAndAWatchedVideoResetsIt) {
    KeptRun r;
    r.game.Start("MainMenu");
    r.game.Frames(1);
    TimerClass* clock = r.Clock();
    ASSERT_NE(clock, nullptr);
    r.game.Wait(clock->GamePlayAdInterval - 1.5);
    EXPECT_FALSE(clock->canShowAd);
    r.game.Wait(2.0);
    EXPECT_TRUE(clock->canShowAd);
    // From the bank, where the clock lives in the scene kept from the menu.
    r.Go("MainScene");
    ASSERT_EQ(r.Clock(), clock);
    bool granted = false;
    r.game.engine().watchVideo().WatchRewardedVideo(
        "test", [&granted] { granted = true; }, [] {});
    r.game.Frames(2);
    ASSERT_TRUE(granted);
    EXPECT_EQ(clock->elapsedTime, 0);
    EXPECT_FALSE(clock->canShowAd);
    // A paused game does not bring the break closer.
    r.game.engine().clock().SetTimeScale(0.0f);
    r.game.Wait(3.0);
    EXPECT_EQ(clock->elapsedTime, 0);
    r.game.engine().clock().SetTimeScale(1.0f);
    r.game.Wait(3.0);
    EXPECT_EQ(clock->elapsedTime, 3);
}

TEST(KeptAcrossScenes, TheBanksLoadingPanelServesTheMenuAndANewerOneTakesItsPlace) {
    KeptRun r;
    r.game.Start("MainScene");
    r.game.Frames(2);
    AdLoad* bankPanel = r.game.scene().Instance<AdLoad>();
    ASSERT_NE(bankPanel, nullptr);
    ASSERT_EQ(r.Panel(), bankPanel);

    r.Go("MainMenu");
    ASSERT_EQ(r.Live<AdLoad>().size(), 1u);
    ASSERT_EQ(r.Panel(), bankPanel) << "the panel outlived the bank";
    // Its canvas and text are its own children: they came along, nothing points into the bank.
    ASSERT_NE(bankPanel->loadingCanvas, nullptr);
    ASSERT_NE(bankPanel->loadingText, nullptr);
    EXPECT_FALSE(bankPanel->loadingCanvas->activeSelf());
    EXPECT_EQ(&bankPanel->loadingCanvas->transform().parent()->gameObject(),
              &bankPanel->gameObject());

    // The menu's settings button shows it first, then the settings panel.
    ASSERT_TRUE(r.game.Press("SettingsBtn"));
    EXPECT_TRUE(bankPanel->IsShowing());
    EXPECT_TRUE(bankPanel->loadingCanvas->activeSelf());
    GameObject* settings = r.game.Object("SettingsPanel");
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->activeInHierarchy());
    r.game.Wait(bankPanel->timeBeforeLoad + bankPanel->LoadingTime + bankPanel->timeafterLoad +
                0.2);
    EXPECT_TRUE(settings->activeInHierarchy());
    EXPECT_FALSE(bankPanel->loadingCanvas->activeSelf());
    EXPECT_EQ(bankPanel->loadingText->text, "100%");

    // Back in the bank its own new panel takes over; the old one goes.
    r.Go("MainScene");
    const std::vector<AdLoad*> panels = r.Live<AdLoad>();
    ASSERT_EQ(panels.size(), 1u);
    AdLoad* newer = r.game.scene().Instance<AdLoad>();
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(panels.front(), newer);
    EXPECT_EQ(r.Panel(), newer);
    EXPECT_NE(newer, bankPanel);
    // The new panel answers the bank's loading breaks.
    bool resumed = false;
    r.game.scene().events().Publish(LoadingBreakWanted{[&resumed] { resumed = true; }});
    EXPECT_TRUE(newer->IsShowing());
    r.game.Wait(3.2);
    EXPECT_TRUE(resumed);
}

TEST(KeptAcrossScenes, AMenuWithNoPanelFromTheBankRunsItsActionAtOnce) {
    KeptRun r;
    r.game.Start("MainMenu");
    r.game.Frames(2);
    EXPECT_EQ(r.Panel(), nullptr);
    ASSERT_TRUE(r.game.Press("SettingsBtn"));
    GameObject* settings = r.game.Object("SettingsPanel");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->activeInHierarchy());
}

}  // namespace
}  // namespace vk
