/*
 * Checks the engine as a whole: scene changes, background loading, saving on pause and quit, and
 * scaled time. The fixture joins an engine to a store that counts its writes, in-memory analytics
 * and a scripted video service, and registers two small scenes. Tests then drive it by hand with
 * fixed steps. A load asked for between frames takes effect at once, while one asked for inside a
 * frame waits for that frame to end.
 */
#include <gtest/gtest.h>

#include "platform/base/analytics.h"
#include "platform/core/reflect.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"

namespace vk {
namespace {

// Counts the writes that reach "disk".
class CountingStore final : public SaveStore {
  public:
    // Counts calls to WriteChanges, not values, so several keys saved in one flush add one.
    int writes = 0;

  protected:
    bool WriteChanges(const StoreChanges&) override {
        ++writes;
        return true;
    }
};

// Only scene A carries this, so the counter tells how often A's object was torn down.
struct Lifetime : Component {
    VK_COMPONENT(Lifetime)
  public:
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// Asks for another scene from inside its own frame, as a restart button does.
struct Switcher : Component {
    VK_COMPONENT(Switcher)
public:
    void Update() override { services().scenes->LoadScene("B"); }
};

struct EngineTest : ::testing::Test {
    CountingStore store;
    MemoryAnalytics analytics;
    ScriptedVideoService video;
    // The engine holds on to services declared above it, and reverse destruction order lets it go
    // first.
    Engine engine{EngineConfig{}, store, analytics, video};

    void SetUp() override {
        engine.scenes().Register("A", [](Scene& s) { s.Spawn("InA").AddComponent<Lifetime>(); });
        engine.scenes().Register("B", [](Scene& s) { s.Spawn("InB"); });
        Lifetime::destroyed = 0;
    }
};

TEST_F(EngineTest, LoadingASceneUnloadsThePreviousOneWithItsDestroyHooks) {
    ASSERT_TRUE(engine.scenes().LoadScene("A"));
    ASSERT_NE(engine.scene()->Find("InA"), nullptr);
    ASSERT_TRUE(engine.scenes().LoadScene("B"));
    EXPECT_EQ(Lifetime::destroyed, 1);
    EXPECT_EQ(engine.scene()->Find("InA"), nullptr);
    EXPECT_NE(engine.scene()->Find("InB"), nullptr);
    // Capturing starts after the two good loads, so the single line expected below belongs to the
    // failed one.
    LogCapture lines(engine.log());
    EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
    EXPECT_EQ(engine.scenes().activeName(), "B") << "an unknown name keeps the scene that is there";
    EXPECT_EQ(lines.Lines().size(), 1u);
}

TEST_F(EngineTest, ASceneAskedForDuringAFrameReplacesTheOldOneBeforeTheNextFrame) {
    engine.scenes().Register("Switching", [](Scene& s) { s.Spawn("S").AddComponent<Switcher>(); });
    engine.scenes().LoadScene("Switching");
    // Switcher asks for B in its Update during this step, yet the old scene is still the active
    // one when the step returns.
    engine.StepFixed();
    EXPECT_EQ(engine.scenes().activeName(), "Switching") << "the frame that asked finishes first";
    engine.StepFixed();
    EXPECT_EQ(engine.scenes().activeName(), "B");
    EXPECT_NE(engine.scene()->Find("InB"), nullptr);
}

TEST_F(EngineTest, ABackgroundLoadHoldsBeforeActivationUntilAllowed) {
    engine.scenes().LoadScene("A");
    auto load = engine.scenes().LoadSceneAsync("B");
    ASSERT_NE(load, nullptr);
    load->allowSceneActivation = false;
    // Runs three times the usual length of a background load, to show that the wait is caused by
    // the flag and not by too few frames. Progress stays at 0.9 for as long as activation is held
    // back.
    for (int i = 0; i < SceneManager::kAsyncLoadFrames * 3; ++i) engine.StepFixed();
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(engine.scenes().activeName(), "A")
        << "the old scene plays on while the new one waits";
    load->allowSceneActivation = true;
    engine.StepFixed();
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(engine.scenes().activeName(), "B");
}

TEST_F(EngineTest, PauseAndQuitFlushTheStoreAndAVideoActionDiesWithItsScene) {
    engine.scenes().LoadScene("A");
    store.StoreInt("num", 3);
    engine.OnApplicationPause(true);
    // One stored key and one pause make one write. Resuming adds none, so the second key and Quit
    // bring the count to 2.
    EXPECT_EQ(store.writes, 1);
    engine.OnApplicationPause(false);
    store.StoreInt("num", 4);
    engine.Quit();
    EXPECT_EQ(store.writes, 2);
    EXPECT_TRUE(engine.quitRequested());

    int rewarded = 0;
    video.SetMode(ScriptedVideoService::Mode::Close);
    engine.watchVideo().WatchRewardedVideo(
        "x", [&] { ++rewarded; }, nullptr);
    engine.scenes().LoadScene("B");
    // The reward is reported by hand after scene A, which was active when the video was asked for,
    // has been replaced. The callback must be dropped, not run for a scene that is gone.
    video.listener()->OnRewardGranted();
    EXPECT_EQ(rewarded, 0);
}

TEST_F(EngineTest, TimeScaleAppliesToGameTimeNotToRealTime) {
    engine.scenes().LoadScene("A");
    engine.clock().SetTimeScale(0.5f);
    engine.RunFor(2.0f);
    // At half speed, two real seconds give one second of game time. The frame count follows real
    // time: 2 seconds at 60 steps each is 120. The small tolerance allows for rounding summed over
    // those steps.
    EXPECT_NEAR(engine.clock().time(), 1.0, 1e-3);
    EXPECT_NEAR(engine.clock().unscaledTime(), 2.0, 1e-3);
    EXPECT_EQ(engine.clock().frameCount(), 120);
}

}  // namespace
}  // namespace vk
