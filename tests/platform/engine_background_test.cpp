// A video shown over the game sends the engine to the background, as a full-screen video does
// on a phone: game time stops, the scene does not run, the store is flushed, and all of it
// comes back when the video ends, by running out or by being closed early.

#include <gtest/gtest.h>

#include "platform/base/analytics.h"
#include "platform/core/app_events.h"
#include "platform/core/reflect.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "platform/video/watch_video.h"

namespace vk {
namespace {

class CountingStore final : public SaveStore {
  public:
    int writes = 0;

  protected:
    bool WriteChanges(const StoreChanges&) override {
        ++writes;
        return true;
    }
};

// Counts its frames and hears the background come and go.
struct BackgroundTicker : Component {
    VK_COMPONENT(BackgroundTicker)
  public:
    int frames = 0;
    std::vector<bool> told;
    void Awake() override {
        scene().events().Subscribe<AppBackgroundChanged>(
            this, [this](const AppBackgroundChanged& e) { told.push_back(e.inBackground); });
    }
    void Update() override { ++frames; }
};

struct EngineBackground : ::testing::Test {
    CountingStore store;
    MemoryAnalytics analytics;
    ScriptedVideoService video;
    Engine engine{EngineConfig{}, store, analytics, video};
    BackgroundTicker* ticker = nullptr;
    int rewarded = 0;
    int notRewarded = 0;

    void SetUp() override {
        engine.scenes().Register("A", [this](Scene& s) {
            ticker = &s.Spawn("BackgroundTicker").AddComponent<BackgroundTicker>();
        });
        ASSERT_TRUE(engine.scenes().LoadScene("A"));
        engine.StartServices();
        engine.StepFixed();
    }
    void Show(float seconds) {
        video.SetBreak(seconds);
        engine.watchVideo().WatchRewardedVideo(
            "TestBreak", [this] { ++rewarded; }, [this] { ++notRewarded; });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFixed();
    }
};

TEST_F(EngineBackground, ABreakStopsTheGameUntilItEndsAndThenPays) {
    store.StoreInt("Unsaved", 1);
    const int writesBefore = store.writes;
    Show(2.0f);
    ASSERT_TRUE(video.IsShowing());
    Frames(1);
    EXPECT_TRUE(engine.inBackground());
    EXPECT_EQ(store.writes, writesBefore + 1) << "going to the background flushes the save";
    ASSERT_EQ(ticker->told, std::vector<bool>{true});

    const double gameTime = engine.clock().time();
    const int frames = ticker->frames;
    Frames(60);  // one of the break's two seconds
    EXPECT_EQ(ticker->frames, frames) << "nothing in the scene runs behind the break";
    EXPECT_DOUBLE_EQ(engine.clock().time(), gameTime) << "game time stands still";
    EXPECT_FLOAT_EQ(engine.clock().deltaTime(), 0.0f);
    EXPECT_NEAR(video.BreakRemaining(), 1.0f, 0.02f) << "the break itself runs on real time";
    EXPECT_EQ(rewarded, 0);

    Frames(62);
    EXPECT_FALSE(video.IsShowing());
    EXPECT_EQ(rewarded, 1) << "a break run to its end pays";
    EXPECT_FALSE(engine.inBackground());
    EXPECT_EQ(ticker->told, (std::vector<bool>{true, false}));
    const int resumed = ticker->frames;
    Frames(10);
    EXPECT_EQ(ticker->frames, resumed + 10);
    EXPECT_GT(engine.clock().time(), gameTime);
}

TEST_F(EngineBackground, ClosingABreakEarlyResumesAtOnceAndPaysNothing) {
    Show(8.0f);
    Frames(30);
    ASSERT_TRUE(engine.inBackground());
    const double gameTime = engine.clock().time();
    video.CloseEarly();
    EXPECT_FALSE(video.IsShowing());
    Frames(1);
    EXPECT_FALSE(engine.inBackground());
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(ticker->told, (std::vector<bool>{true, false}));
    Frames(600);
    EXPECT_EQ(rewarded, 0) << "the closed break never pays later";
    EXPECT_NEAR(engine.clock().time() - gameTime, 600.0 / 60.0, 0.05);
}

TEST_F(EngineBackground, TheWindowsOwnPauseAndABreakTogetherResumeOnlyWhenBothEnd) {
    engine.OnApplicationPause(true);
    EXPECT_TRUE(engine.inBackground());
    Show(0.5f);
    Frames(60);  // the break ends while the window is still minimised
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(engine.inBackground()) << "the window is still away";
    const int frames = ticker->frames;
    engine.OnApplicationPause(false);
    Frames(3);
    EXPECT_FALSE(engine.inBackground());
    EXPECT_EQ(ticker->frames, frames + 3);
    // One change each way, however many causes overlapped.
    EXPECT_EQ(ticker->told, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace vk
