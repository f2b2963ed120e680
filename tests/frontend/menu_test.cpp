// The main menu, the way from it through the loading scene into the bank and back, and the one
// music player that lives through all of it.

#include <gtest/gtest.h>

#include "frontend/later_start.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/music_on.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/media/audio.h"
#include "platform/media/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Drives the main menu through a real game: its panels, exit question, sounds, store links and the
// trip through the loading scene into the bank and back. Menu wraps one game that has been started
// at the menu, and most tests make a new one per case so that no open panel or saved value carries
// over. The later tests start a game in the bank or the loading scene instead, to see which music
// plays and which objects are kept. Time moves only when a test asks for frames or a wait, so each
// check follows the step that should have caused it.
struct Menu {
    TestGame game{StartLater()};

    explicit Menu(std::initializer_list<std::pair<const char*, int>> ints = {}) {
        // The values go into the store before the start, so the menu finds them already saved when
        // it first reads them.
        for (const auto& [key, value] : ints) game.store().StoreInt(key, value);
        game.Start("MainMenu");
        game.Frames(2);
    }
    bool Shown(const char* path) {
        GameObject* o = game.Object(path);
        // A path that matches no object counts as not shown, and so does an object that is on
        // while one of its parents is off.
        return o && o->activeInHierarchy();
    }
    // Holds the button for one frame and releases it for another, so the menu sees a complete
    // press and a later call counts as a new one.
    void Back() {
        game.engine().input().SetButton(MainMenu::kBackButton, true);
        game.Frames(1);
        game.engine().input().SetButton(MainMenu::kBackButton, false);
        game.Frames(1);
    }
    // Every music player in every scene the engine holds.
    std::size_t MusicPlayers() {
        std::size_t n = game.scene().FindObjectsOfType<MusicOn>(true).size();
        // A player kept across a scene change lives in a kept scene, not the active one, so both
        // places have to be counted to notice a duplicate.
        for (Scene* s : game.engine().scenes().keptScenes())
            n += s->FindObjectsOfType<MusicOn>(true).size();
        return n;
    }
};

TEST(MainMenuScreen, ShowsTheShopVideoCountsFromTheSave) {
    Menu m({{"WatchCount1500", 2}, {"WatchCount2500", 1}});
    EXPECT_EQ(m.game.Text("text1500"), "2");
    EXPECT_EQ(m.game.Text("text2500"), "1");
    Menu bad({{"WatchCount1500", 9}});
    EXPECT_EQ(bad.game.Text("text1500"), "2") << "a count past its range is clamped";
}

TEST(MainMenuScreen, TheBackKeyAsksToExitUnlessAPanelIsOpen) {
    struct Case {
        const char* open;  // a panel open before the key, or nullptr
        bool asks;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"SettingsPanel", false},
                          Case{"dailyReward", false}, Case{"exitPanel", false}}) {
        SCOPED_TRACE(c.open ? c.open : "none");
        Menu m;
        // The panel is switched on directly instead of through its button, so no click sound from
        // opening it gets into the count taken next.
        if (c.open) m.game.Object(c.open)->SetActive(true);
        const std::size_t clicks = m.game.engine().audio().PlayCount("click");
        m.Back();
        // The exit panel is expected in two cases: the key brought it up, or the case itself had
        // opened it and the key left it alone.
        EXPECT_EQ(m.Shown("exitPanel"), c.asks || (c.open && std::string(c.open) == "exitPanel"));
        // The click sound tells those two cases apart, since it plays only when the key really
        // asks.
        EXPECT_EQ(m.game.engine().audio().PlayCount("click") > clicks, c.asks);
    }
}

TEST(MainMenuScreen, ExitAsksThenNoKeepsTheGameAndYesQuitsWithTheSaveFlushed) {
    Menu m;
    ASSERT_TRUE(m.game.Press("ExitBtn"));
    ASSERT_TRUE(m.Shown("exitPanel"));
    ASSERT_TRUE(m.game.Press("exitPanel/Window/ExitNoBtn"));
    EXPECT_FALSE(m.Shown("exitPanel"));
    EXPECT_FALSE(m.game.host().quitRequested());

    ASSERT_TRUE(m.game.Press("ExitBtn"));
    // Written after the exit question opens, so there is a change waiting that only the Yes
    // button's handling can flush.
    m.game.store().StoreInt("Unflushed", 1);
    ASSERT_TRUE(m.game.Press("exitPanel/Window/ExitYesBtn"));
    EXPECT_TRUE(m.game.host().quitRequested());
    EXPECT_FALSE(m.game.store().HasPendingChanges());
}

TEST(MainMenuScreen, PanelsOpenAndCloseFromTheirButtons) {
    struct Case {
        const char* open;
        const char* panel;
        const char* close;
    };
    const Case cases[] = {
        {"SettingsBtn", "SettingsPanel", "SettingsPanel/Window/CloseBtn"},
        {"DailyRewardBtn", "dailyReward", "dailyReward/Window/DailyCloseBtn"},
        {"ShopRewardsBtn", "shopRewards", "shopRewards/Window/ShopRewardsCloseBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Menu m;
        ASSERT_TRUE(m.game.Press(c.open));
        EXPECT_TRUE(m.Shown(c.panel));
        ASSERT_TRUE(m.game.Press(c.close));
        EXPECT_FALSE(m.Shown(c.panel));
    }
}

TEST(MainMenuScreen, TheRewardPanelsNotBuiltYetSaySoAndOfferOnlyTheirClose) {
    struct Case {
        const char* open;
        const char* panel;
        const char* note;
        const char* close;
    };
    const Case cases[] = {
        {"DailyRewardBtn", "dailyReward", "dailyReward/Window/Note",
         "dailyReward/Window/DailyCloseBtn"},
        {"ShopRewardsBtn", "shopRewards", "shopRewards/Window/OfferNote",
         "shopRewards/Window/ShopRewardsCloseBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Menu m;
        ASSERT_TRUE(m.game.Press(c.open));
        ASSERT_TRUE(m.Shown(c.panel));
        EXPECT_NE(m.game.Text(c.note).find("Not open"), std::string::npos) << m.game.Text(c.note);
        // Nothing in the panel promises what it cannot do: its one button closes it.
        GameObject* panel = m.game.Object(c.panel);
        ASSERT_NE(panel, nullptr);
        std::vector<std::string> buttons;
        for (Button* b : m.game.scene().FindObjectsOfType<Button>(true)) {
            // Climbs from each button towards the root and stops at the panel, so buttons nested
            // at any depth are found and each is listed once.
            for (Transform* t = &b->transform(); t; t = t->parent()) {
                if (&t->gameObject() == panel) {
                    buttons.push_back(b->gameObject().Path());
                    break;
                }
            }
        }
        // Together with the press on the close path below, a count of one shows that the only
        // button in the panel is the one that closes it.
        EXPECT_EQ(buttons.size(), 1u);
        ASSERT_TRUE(m.game.Press(c.close));
        EXPECT_FALSE(m.Shown(c.panel));
        EXPECT_TRUE(m.Shown("MainMenuPanel")) << "the menu is there to go on from";
    }
}

TEST(MainMenuScreen, MenuClicksFollowTheSoundSetting) {
    // A saved 0 means sound on and gives one click; a saved 1 means sound off and gives none.
    for (int pref : {0, 1}) {
        Menu m({{"SoundOnPref", pref}});
        const std::size_t before = m.game.engine().audio().PlayCount("click");
        ASSERT_TRUE(m.game.Press("DailyRewardBtn"));
        EXPECT_EQ(m.game.engine().audio().PlayCount("click") - before, pref == 0 ? 1u : 0u);
    }
}

TEST(MainMenuScreen, PlayGoesThroughTheLoadingSceneIntoTheBankWithOneMusicPlayerThroughout) {
    Menu m;
    EXPECT_EQ(m.MusicPlayers(), 1u);
    ASSERT_TRUE(m.game.engine().audio().IsMusicPlaying());
    ASSERT_TRUE(m.game.Press("PlayBtn"));
    EXPECT_FALSE(m.Shown("mainCanvas"));
    // One second after the press the loading scene is still active; two more seconds are enough
    // for it to hand over to the bank.
    m.game.Wait(1.0);
    ASSERT_EQ(m.game.engine().scenes().activeName(), "Loading");
    EXPECT_EQ(m.MusicPlayers(), 1u);
    m.game.Wait(2.0);
    ASSERT_EQ(m.game.engine().scenes().activeName(), "MainScene");
    EXPECT_EQ(m.MusicPlayers(), 1u);
    EXPECT_FALSE(m.game.Object("Music")->GetComponent<AudioSource>()->isPlaying())
        << "the bank's own loop gives way to the one that carries on";

    // Back to the menu from the pause popup: its own player goes, the first one plays on.
    ASSERT_TRUE(m.game.Press("PauseBtn"));
    m.game.Wait(4.0);
    ASSERT_TRUE(m.game.Press("pausePopup/Window/MainMenuBtn"));
    m.game.Wait(1.0);
    ASSERT_EQ(m.game.engine().scenes().activeName(), "MainMenu");
    EXPECT_EQ(m.MusicPlayers(), 1u);
    // The count covers the whole run, so 1 means that neither the bank nor the second visit to the
    // menu started the track again.
    EXPECT_EQ(m.game.engine().audio().PlayCount("menu_music"), 1u)
        << "the track never started over";
    EXPECT_TRUE(m.game.engine().audio().IsMusicPlaying());
}

TEST(MainMenuScreen, TheLoadingSceneShowsItsProgressAndCyclesPicturesAndTips) {
    Menu m;
    ASSERT_TRUE(m.game.Press("PlayBtn"));
    // Changing scene takes kAsyncLoadFrames frames, and the extra one lets the loading scene
    // become active while its progress still reads 0%.
    m.game.Frames(SceneManager::kAsyncLoadFrames + 1);
    ASSERT_EQ(m.game.engine().scenes().activeName(), "Loading");
    EXPECT_EQ(m.game.Text("ProgressText"), "0%");
    m.game.Wait(1.25);
    const std::string percent = m.game.Text("ProgressText");
    EXPECT_NE(percent, "0%");
    EXPECT_EQ(percent.back(), '%');

    // Held in the loading scene (its load cannot start), the pictures and tips go round.
    Menu held;
    ASSERT_TRUE(held.game.Press("PlayBtn"));
    held.game.Frames(SceneManager::kAsyncLoadFrames + 1);
    ASSERT_EQ(held.game.engine().scenes().activeName(), "Loading");
    // A scene name that does not exist keeps the loading screen up, which gives the tips and
    // pictures time to go all the way round.
    held.game.scene().FindObjectOfType<LoadingScript>()->sceneToLoad = "Nowhere";
    auto* screen = held.game.scene().FindObjectOfType<LoadingScreenManager>();
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(screen->loadingTips.size(), 3u);
    ASSERT_GE(screen->backgroundImages.size(), 2u);
    const Image* picture = screen->backgroundImage;
    std::vector<std::string> tips, pictures;
    // Samples once a second from 0 up to twice the number of tips. With three tips that is seven
    // samples, and the last one falls just after the wrap back to the first tip.
    for (int second = 0; second <= 2 * static_cast<int>(screen->loadingTips.size()); ++second) {
        tips.push_back(held.game.Text("TipText"));
        pictures.push_back(picture->sprite);
        held.game.Wait(1.0);
    }
    for (std::size_t i = 0; i < tips.size(); ++i) {
        SCOPED_TRACE(i);
        // Tips change every two seconds and pictures every three. At second 3 both are at index 1;
        // at second 4 the tip moves on to index 2 while the picture stays at 1.
        EXPECT_EQ(tips[i], screen->loadingTips[(i / 2) % screen->loadingTips.size()]);
        EXPECT_EQ(pictures[i], screen->backgroundImages[(i / 3) % screen->backgroundImages.size()]);
    }
    EXPECT_TRUE(held.game.Logged("LoadingScript: the scene \"Nowhere\" cannot be loaded"));
}

TEST(MainMenuScreen, StoreLinksOpenOnlyCheckedAddresses) {
    Menu m;
    std::vector<std::string> opened;
    // The opener is replaced by one that only records the address, so no browser is launched and
    // the test can see exactly what was passed on.
    m.game.engine().SetPageOpener([&opened](const std::string& a) { opened.push_back(a); });
    m.game.Start("MainMenu");
    m.game.Frames(1);
    // Looked up after the second start, because the menu component must belong to the scene that
    // is now running.
    MainMenu* menu = m.game.scene().FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    m.game.Press("RateUsBtn");
    m.game.Press("MoreGamesBtn");
    EXPECT_TRUE(m.game.Logged("Opening store page " + menu->rateUsAddress));
    EXPECT_EQ(opened, (std::vector<std::string>{menu->rateUsAddress, menu->moreGamesAddress}));
    for (const char* bad : {"https://a b", "javascript:alert(1)", "https://x\"; rm -rf ~",
                            "file:///etc/passwd", ""}) {
        SCOPED_TRACE(bad);
        // The address is changed on the live menu, so the check has to happen at the press and not
        // just once when the menu starts.
        menu->rateUsAddress = bad;
        m.game.Press("RateUsBtn");
        EXPECT_TRUE(
            m.game.Logged(std::string("MainMenu: not a store page address: \"") + bad + "\""));
        EXPECT_FALSE(m.game.Logged(std::string("Opening store page ") + bad));
    }
    // The two entries are the valid addresses opened before the loop; a refused one that got
    // through would make the count larger.
    EXPECT_EQ(opened.size(), 2u) << "no refused address reached the opener";
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

TEST(KeptAcrossScenes, ABankStartedOnItsOwnKeepsItsOwnMusic) {
    TestGame game;
    game.Frames(2);
    // No menu or loading scene ran before this bank, so there is no kept player for its own music
    // to give way to.
    EXPECT_EQ(game.scene().KeptInstance<MusicOn>(), nullptr);
    EXPECT_TRUE(game.Object("Music")->GetComponent<AudioSource>()->isPlaying());
}

TEST(KeptAcrossScenes, OnlyTheMusicPlayerAndTheAdvertClockStayBehindWhenTheLoadingSceneGoes) {
    TestGame game{StartLater()};
    game.Start("Loading");
    game.Wait(3.0);
    ASSERT_EQ(game.engine().scenes().activeName(), "MainScene");
    // Kept objects share a single scene, so listing the objects of that one scene covers
    // everything that stayed behind.
    ASSERT_EQ(game.engine().scenes().keptScenes().size(), 1u);
    std::vector<std::string> names;
    for (const auto& o : game.engine().scenes().keptScenes()[0]->objects())
        names.push_back(o->name);
    // The comparison is exact and in order, so an extra object left over from the loading scene
    // fails it just as a missing one does.
    EXPECT_EQ(names, (std::vector<std::string>{"MusicPlayer", "AdClock"}));
    game.Wait(3.0);  // the loading screen's routines went with it
}

}  // namespace
}  // namespace vk
