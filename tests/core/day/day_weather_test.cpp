// The weather: which days rain and when, the rain object and its sound, and the fog it leaves.
#include <gtest/gtest.h>

#include <memory>

#include "core/timer_and_health_manager.h"
#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"
#include "platform/media/render_settings.h"
#include "platform/store/memory_store.h"

namespace vk::day_test {
namespace {

// Just the day component, a rain object with its sound and a store, in a scene of its own.
struct WeatherScene {
    // The scene is given the addresses of the log, the clock and the store. They are declared
    // before it because members are destroyed in reverse order, so the scene goes first.
    Log log;
    ::vk::Clock clock;
    MemoryStore store;
    std::unique_ptr<Scene> scene;
    TimerAndHealthManager* day = nullptr;
    GameObject* rain = nullptr;

    // Both saved values are in the store before the component wakes, so its first frame already
    // finds them.
    WeatherScene(std::uint64_t seed, int dayCount, int soundOnPref = 0) {
        store.StoreInt("DayCount", dayCount);
        store.StoreInt("SoundOnPref", soundOnPref);
        Services s;
        s.log = &log;
        s.clock = &clock;
        s.store = &store;
        scene = std::make_unique<Scene>("Weather", s, seed);
        GameObject& manager = scene->CreateObject("Day");
        day = &manager.AddComponent<TimerAndHealthManager>();
        rain = &scene->CreateObject("Rain");
        rain->AddComponent<AudioSource>().loop = true;
        // The rain starts hidden, so a test that later finds it active knows that the day
        // component switched it on.
        rain->SetActive(false);
        day->Rain = rain;
        scene->Awaken(*rain);
        scene->Awaken(manager);
        // One frame has to run here because tests read or overwrite rainBool and rainTime straight
        // after construction.
        Step(1);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame runs, so the frame works with the new time.
            clock.AdvanceFixed();
            scene->Frame();
        }
    }
    // Runs until the clock has passed `minute`.
    void RunTo(float minute) {
        while (day->timeInMinutes < minute && day->isTime) Step(1);
    }
    RenderSettings& Render() { return scene->System<RenderSettings>(); }
};

TEST(Weather, NoRainOnTheFirstTwoDaysAndOnAboutHalfTheDaysAfter) {
    constexpr int kSeeds = 400;
    for (int dayCount : {1, 2}) {
        for (int seed = 1; seed <= kSeeds; ++seed) {
            WeatherScene w(static_cast<std::uint64_t>(seed), dayCount);
            ASSERT_FALSE(w.day->rainBool) << "day " << dayCount << " seed " << seed;
        }
    }
    for (int dayCount : {3, 4, 17}) {
        int rainy = 0;
        // These start values lie outside the range of 70 to 699 checked below, so the first seed
        // within it replaces both.
        int earliest = 1000;
        int latest = -1;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            WeatherScene w(static_cast<std::uint64_t>(seed), dayCount);
            rainy += w.day->rainBool ? 1 : 0;
            // The start minute is collected on dry days too, so the range below holds whether or
            // not rain was drawn.
            earliest = std::min(earliest, w.day->rainTime);
            latest = std::max(latest, w.day->rainTime);
        }
        // With 400 seeds the bounds are 160 and 240, so between 161 and 239 days must be rainy for
        // each day count.
        EXPECT_GT(rainy, kSeeds * 2 / 5) << "day " << dayCount;
        EXPECT_LT(rainy, kSeeds * 3 / 5) << "day " << dayCount;
        // Each end is held from both sides. No start may come before 70, and at least one must
        // fall by 80, so a range that has become too narrow fails as well. The late end works the
        // same way with 689 and 699.
        EXPECT_GE(earliest, 70);
        EXPECT_LE(earliest, 80);
        EXPECT_LE(latest, 699);
        EXPECT_GE(latest, 689);
    }
}

TEST(Weather, RainFallsForTwoHundredAndOneMinutesFromItsStart) {
    struct Case {
        bool rainBool;
        int rainTime;
        float minute;
        bool falls;
    };
    // A start at 100 covers minutes 100 to 300, both included, which makes 201. Minute 150 lies
    // inside that span but stays dry when rainBool is false.
    const Case cases[] = {
        {true, 100, 99.0f, false},  {true, 100, 100.0f, true},   {true, 100, 300.0f, true},
        {true, 100, 301.0f, false}, {false, 100, 150.0f, false}, {true, 699, 719.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RainFallsAt(c.rainBool, c.rainTime, c.minute), c.falls)
            << c.rainBool << " " << c.rainTime << " " << c.minute;
    }
}

TEST(Weather, TheRainObjectAndItsSoundFollowTheClock) {
    for (int soundOnPref : {0, 1}) {
        WeatherScene w(5, 3, soundOnPref);
        // The drawn weather is overwritten after the constructor's frame, so the outcome does not
        // hang on what seed 5 gives.
        w.day->rainBool = true;
        w.day->rainTime = 20;
        w.RunTo(19.0f);
        EXPECT_FALSE(w.rain->activeSelf());
        EXPECT_FALSE(w.Render().raining);
        w.RunTo(20.0f);
        EXPECT_TRUE(w.rain->activeSelf());
        EXPECT_TRUE(w.Render().raining);
        // A preference of 0 means sound on. The rain shows either way, and the setting decides
        // just whether its source is enabled.
        EXPECT_EQ(w.rain->GetComponent<AudioSource>()->enabled(), soundOnPref == 0)
            << "SoundOnPref " << soundOnPref;
        // The last rainy minute is 20 + 200 = 220, and 221 is the first dry one.
        w.RunTo(220.0f);
        EXPECT_TRUE(w.rain->activeSelf());
        w.RunTo(221.0f);
        EXPECT_FALSE(w.rain->activeSelf());
        EXPECT_FALSE(w.Render().raining);
    }
}

TEST(Weather, RainStoppingAfterNightfallTakesTheNightFogAway) {
    WeatherScene w(9, 5);
    w.day->rainBool = true;
    // Rain from 400 lasts through 600, so it is still falling at 545, after the night fog has
    // come, and is over at 601.
    w.day->rainTime = 400;
    w.RunTo(545.0f);
    ASSERT_TRUE(w.rain->activeSelf());
    EXPECT_TRUE(w.Render().fog) << "night fog from 7:00 PM";
    w.RunTo(601.0f);
    EXPECT_FALSE(w.rain->activeSelf());
    EXPECT_FALSE(w.Render().fog);
    // The fog is switched off but its color stays as the night left it.
    EXPECT_EQ(w.Render().fogColor, w.day->nightFogColor);
}

}  // namespace
}  // namespace vk::day_test
