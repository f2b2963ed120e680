// The splash that preloads the bank, and the fader between scenes.

#include <gtest/gtest.h>

#include "frontend/fader.h"
#include "frontend/later_start.h"
#include "frontend/splash.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Steps the splash and the fader through game time and checks what they have reached at known
// moments. The bank opens only when two things hold, a full bar and a finished background load,
// and the splash tests make each of them the late one in turn. The fader tests follow one or two
// legs of opacity change together with the picture's visibility and the inFade flag.
struct SplashRun {
    TestGame game{StartLater()};
    explicit SplashRun(bool firstOpenSeen = false) {
        if (firstOpenSeen) game.store().StoreInt("FirstOpen", 1);
        game.Start("Splash");
    }
    Splash* Find() {
        auto all = game.scene().FindObjectsOfType<Splash>(true);
        return all.empty() ? nullptr : all.front();
    }
    const std::string& active() { return game.engine().scenes().activeName(); }
};

TEST(SplashScreen, TheBarFillsOverFourteenSecondsThenTheBankOpens) {
    SplashRun s;
    Splash* splash = s.Find();
    ASSERT_NE(splash, nullptr);
    Image* bar = splash->loadingFiller;
    ASSERT_NE(bar, nullptr);
    // The bar fills evenly over 14 seconds, so 7 / 14 gives 0.5 here, and the later wait ends at
    // 14.2, just past full.
    s.game.Wait(7.0);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(s.active(), "Splash") << "the bar holds the bank back";
    EXPECT_TRUE(s.game.Logged("MainScene is now preloaded and ready to activate."));
    EXPECT_TRUE(s.game.Logged("Preloading MainScene: 3%"));
    s.game.Wait(7.2);
    EXPECT_EQ(s.active(), "MainScene");
    EXPECT_FALSE(s.game.Logged("Scene not fully preloaded yet."));
}

TEST(SplashScreen, FirstOpenIsMarkedTenSecondsInOnTheFirstRunOnly) {
    SplashRun first;
    // The two waits end at 9.9 and 10.1 seconds, either side of the ten-second mark.
    first.game.Wait(9.9);
    EXPECT_FALSE(first.game.Saved("FirstOpen").has_value());
    first.game.Wait(0.2);
    EXPECT_EQ(first.game.store().LoadInt("FirstOpen", 0), 1);
    EXPECT_FALSE(first.game.store().HasPendingChanges()) << "flushed";

    SplashRun again(true);
    // Replaces the 1 saved before the start, so a second write of 1 would show.
    again.game.store().StoreInt("FirstOpen", 7);
    again.game.Wait(10.5);
    EXPECT_EQ(again.game.store().LoadInt("FirstOpen", 0), 7);
}

TEST(SplashScreen, ALoadSlowerThanTheBarKeepsTheSplashUntilTheSceneIsReady) {
    SplashRun s;
    Splash* splash = s.Find();
    ASSERT_NE(splash, nullptr);
    splash->loadDuration = 0.05f;  // the bar is full long before the load
    s.game.Frames(5);
    EXPECT_TRUE(splash->hasLoaded);
    EXPECT_TRUE(s.game.Logged("Scene not fully preloaded yet."));
    EXPECT_EQ(s.active(), "Splash");
    // Gives the load the frames it still needs; the splash must then open the bank by itself.
    s.game.Frames(SceneManager::kAsyncLoadFrames);
    EXPECT_EQ(s.active(), "MainScene");
}

TEST(SplashScreen, PercentNumbersDropTrailingZeros) {
    // At most two decimals are kept. 12.345f is stored slightly above 12.345 and so rounds to
    // 12.35.
    const struct {
        float in;
        const char* out;
    } cases[] = {{0.0f, "0"}, {3.0f, "3"}, {45.5f, "45.5"}, {90.0f, "90"}, {12.345f, "12.35"}};
    for (const auto& c : cases) EXPECT_EQ(PercentNumber(c.in), c.out) << c.in;
}

struct FaderScene {
    TestGame game{StartLater()};
    FaderScene() {
        game.Start("MainMenu");
        game.Frames(2);
    }
    Fader& fader() { return *game.scene().Instance<Fader>(); }
};

TEST(FaderScreen, EachActionEndsAtItsOpacityAndVisibility) {
    struct Case {
        int action;
        float middle;  // opacity after the first leg
        float end;
        bool shownAtEnd;
        bool inFadeAtEnd;
    };
    // Action 0 fades in and stays shown with inFade still set; 1 fades out and hides the picture.
    // Action 2 goes in and then out, 3 out and then in, and 3 ends hidden although its opacity is
    // 1.
    const Case cases[] = {
        {0, 1.0f, 1.0f, true, true},
        {1, 0.0f, 0.0f, false, false},
        {2, 1.0f, 0.0f, false, false},
        {3, 0.0f, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        FaderScene s;
        Fader& f = s.fader();
        f.Fade(c.action);
        EXPECT_TRUE(f.image->gameObject().activeSelf());
        EXPECT_TRUE(f.inFade);
        // One step a frame: 21 frames make a leg.
        s.game.Frames(Fader::kSteps + 1);
        EXPECT_NEAR(f.colorValue, c.middle, 1e-5f);
        EXPECT_NEAR(f.image->alpha, c.middle, 1e-5f);
        // Covers the pause between legs and the second leg; for actions 0 and 1 the opacity must
        // simply stay where it was.
        s.game.Wait(f.waitTime + 0.6);
        EXPECT_NEAR(f.colorValue, c.end, 1e-5f);
        EXPECT_EQ(f.image->gameObject().activeSelf(), c.shownAtEnd);
        EXPECT_EQ(f.inFade, c.inFadeAtEnd);
    }
}

TEST(FaderScreen, AnUndefinedActionIsLoggedAndChangesNothing) {
    FaderScene s;
    Fader& f = s.fader();
    // The defined actions are 0 to 3, so these are the nearest values outside at either end.
    for (int bad : {4, -1}) {
        f.Fade(bad);
        EXPECT_TRUE(s.game.Logged("<color=red>Intended Error: </color> Fade Action " +
                                  std::to_string(bad) + " Not defined"));
    }
    EXPECT_FALSE(f.image->gameObject().activeSelf());
    EXPECT_FALSE(f.inFade);
}

TEST(FaderScreen, ANewFadeTakesOverFromOneStillRunning) {
    FaderScene s;
    Fader& f = s.fader();
    f.Fade(0);
    s.game.Frames(5);
    f.Fade(1);
    // Long enough for the interrupted fade to show itself again if it were still running.
    s.game.Wait(1.0);
    EXPECT_NEAR(f.colorValue, 0.0f, 1e-5f) << "the fade in did not come back";
    EXPECT_FALSE(f.image->gameObject().activeSelf());
}

TEST(FaderScreen, TheBankFadesOutWhenPlayStarts) {
    // Built without StartLater(), and the test never calls Fade: the fade has to begin with the
    // scene.
    TestGame game;
    Fader* f = game.scene().Instance<Fader>();
    ASSERT_NE(f, nullptr);
    game.Frames(2);
    EXPECT_TRUE(f->image->gameObject().activeSelf());
    EXPECT_LT(f->colorValue, 1.0f);
    game.Wait(1.0);
    EXPECT_NEAR(f->colorValue, 0.0f, 1e-5f);
    EXPECT_FALSE(f->image->gameObject().activeSelf()) << "the bank is uncovered";
}

}  // namespace
}  // namespace vk
