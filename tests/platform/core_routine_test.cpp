/*
 * Checks when coroutines and delayed calls of a component resume, and when they are dropped. The
 * coroutines below bump counters on a Ticker after each wait; the tests start them, advance the
 * fixture's clock with Step or StepSeconds, and compare the counters with the time passed. Scaled,
 * real-time and per-frame waits are told apart by changing the time scale. The remaining tests
 * cover cancelling, deactivating and destroying the owner, using handles and the scheduler's
 * active count.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"

namespace vk {
namespace {

struct Ticker : Component {
    VK_COMPONENT(Ticker)
  public:
    int ticks = 0;
    int calls = 0;
    void Tick() { ++calls; }
    static void Reflect(TypeBuilder<Ticker>& t) {
        t.field("ticks", &Ticker::ticks).op("Tick", &Ticker::Tick);
    }
};

// The wait comes before the increment, so the first tick falls one full interval after the start.
// The coroutine holds the Ticker by reference and never ends by itself, so it must be stopped
// before that Ticker is freed.
Routine CountEvery(Ticker& t, float seconds) {
    while (true) {
        co_await WaitForSeconds(seconds);
        ++t.ticks;
    }
}

Routine CountFrames(Ticker& t) {
    while (true) {
        co_await NextFrame();
        ++t.ticks;
    }
}

Routine CountRealSeconds(Ticker& t, float seconds) {
    while (true) {
        co_await WaitForSecondsRealtime(seconds);
        ++t.ticks;
    }
}

// Base classes are constructed before members, so the fixture's scene already exists when this
// initializer spawns the object.
struct RoutineTest : ::testing::Test, test::CoreFixture {
    Ticker& ticker = scene.Spawn("T").AddComponent<Ticker>();
};

TEST_F(RoutineTest, WaitForSecondsRunsOnScaledTimeAndFreezesAtZero) {
    ticker.StartCoroutine(CountEvery(ticker, 0.5f));
    // 2.0 s / 0.5 s gives 4 ticks.
    StepSeconds(2.0f);
    EXPECT_EQ(ticker.ticks, 4);
    clock.SetTimeScale(0.0f);
    StepSeconds(5.0f);
    EXPECT_EQ(ticker.ticks, 4) << "time scale 0 must freeze scaled waits";
    clock.SetTimeScale(2.0f);
    // One second at scale 2 is two scaled seconds, which adds 2.0 / 0.5 = 4 ticks to the earlier
    // 4.
    StepSeconds(1.0f);
    EXPECT_EQ(ticker.ticks, 8);
}

TEST_F(RoutineTest, NextFrameAndRealtimeWaitsIgnoreTheTimeScale) {
    Ticker& other = scene.Spawn("U").AddComponent<Ticker>();
    ticker.StartCoroutine(CountFrames(ticker));
    other.StartCoroutine(CountRealSeconds(other, 1.0f));
    clock.SetTimeScale(0.0f);
    // The frame counter gains one per step, 120 in all, while the same frames cover two whole real
    // seconds for the other ticker.
    Step(120);
    EXPECT_EQ(ticker.ticks, 120);
    EXPECT_EQ(other.ticks, 2);
}

TEST_F(RoutineTest, DelayedCallsObeyTheTimeScaleAndCanBeCancelled) {
    ticker.Invoke("Tick", 1.0f);
    // Both calls share a name and a delay, so only the handle tells them apart. Stopping this one
    // must leave the first pending, which is why exactly one call arrives later.
    RoutineHandle cancelled = ticker.Invoke("Tick", 1.0f);
    cancelled.Stop();
    clock.SetTimeScale(0.0f);
    StepSeconds(3.0f);
    EXPECT_EQ(ticker.calls, 0);
    EXPECT_TRUE(ticker.IsInvoking("Tick"));
    clock.SetTimeScale(1.0f);
    // The frozen three seconds count for nothing: 0.9 s is still short of the 1.0 s delay, and the
    // next 0.2 s brings the total to 1.1 s and past it.
    StepSeconds(0.9f);
    EXPECT_EQ(ticker.calls, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(ticker.calls, 1);
    EXPECT_FALSE(ticker.IsInvoking("Tick"));
}

TEST_F(RoutineTest, InvokeRepeatingAndCancelInvokeLeaveRoutinesAlone) {
    ticker.StartCoroutine(CountEvery(ticker, 1.0f));
    ticker.InvokeRepeating("Tick", 0.5f, 0.5f);
    // The first call comes at 0.5 s and repeats follow at 1.0, 1.5 and 2.0 s, making 4.
    StepSeconds(2.0f);
    EXPECT_EQ(ticker.calls, 4);
    ticker.CancelInvoke();
    StepSeconds(2.0f);
    EXPECT_EQ(ticker.calls, 4);
    EXPECT_EQ(ticker.ticks, 4) << "CancelInvoke must not stop routines";
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFirstFrameThePredicateHolds) {
    bool open = false;
    int resumedAt = -1;
    // State is passed as parameters, not captured: a coroutine keeps its parameters in its own
    // frame, whereas captures stay in the lambda object. The references still point at the test's
    // locals, which outlive the routine's use of them.
    auto routine = [](bool& flag, int& at, const Clock& c) -> Routine {
        co_await WaitUntil([&flag] { return flag; });
        at = static_cast<int>(c.frameCount());
    };
    ticker.StartCoroutine(routine(open, resumedAt, clock));
    Step(10);
    EXPECT_EQ(resumedAt, -1);
    open = true;
    // Ten frames have passed with the flag down, so the frame that first sees it raised is number
    // 11.
    Step(1);
    EXPECT_EQ(resumedAt, 11);
}

TEST_F(RoutineTest, RoutinesDieWithTheirOwnerAndStopOnDeactivation) {
    GameObject& doomed = scene.Spawn("Doomed");
    Ticker& t = doomed.AddComponent<Ticker>();
    RoutineHandle h = t.StartCoroutine(CountFrames(t));
    // A call due in 10 s is far from firing, so the zero active count below shows that it was
    // dropped with its owner and did not simply run out.
    t.Invoke("Tick", 10.0f);
    EXPECT_TRUE(h.IsRunning());
    scene.Destroy(doomed);
    Step(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(scene.scheduler().ActiveCount(), 0u);

    RoutineHandle alive = ticker.StartCoroutine(CountFrames(ticker));
    ticker.Invoke("Tick", 0.5f);
    // Deactivation stops the routine at once, with no step in between, but the call pending for
    // 0.5 s survives and fires during the next second.
    ticker.gameObject().SetActive(false);
    EXPECT_FALSE(alive.IsRunning()) << "deactivating an object stops its routines";
    StepSeconds(1.0f);
    EXPECT_EQ(ticker.calls, 1) << "delayed calls keep running on inactive objects";
    EXPECT_FALSE(ticker.StartCoroutine(CountFrames(ticker)))
        << "an inactive object cannot start routines";
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndWaitForAnother) {
    // The handle must be declared before the routine that refers to it. The routine reads it only
    // after its first NextFrame, by which time the assignment below has stored the real handle.
    RoutineHandle self;
    int after = 0;
    auto stopper = [](RoutineHandle& me, int& counter) -> Routine {
        co_await NextFrame();
        me.Stop();
        ++counter;  // runs to the next suspension, then is freed
        co_await NextFrame();
        ++counter;
    };
    self = ticker.StartCoroutine(stopper(self, after));
    Step(5);
    EXPECT_EQ(after, 1);

    bool waited = false;
    // This child never finishes by itself, so the parent can wake only because of the explicit
    // Stop; a stopped routine counts as finished for WaitFor.
    RoutineHandle child = ticker.StartCoroutine(CountEvery(ticker, 100.0f));
    auto parent = [](RoutineHandle c, bool& done) -> Routine {
        co_await WaitFor(c);
        done = true;
    };
    ticker.StartCoroutine(parent(child, waited));
    Step(3);
    EXPECT_FALSE(waited);
    child.Stop();
    Step(1);
    EXPECT_TRUE(waited);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// Every routine and delayed call of a component goes with it, however many it has and in
// whatever order they were started; the survivors of another component run on.
TEST_F(RoutineTest, DestroyingAComponentStopsEachOfItsRoutinesAndCalls) {
    for (int owned : {1, 2, 3, 5}) {
        SCOPED_TRACE(owned);
        Ticker& doomed = scene.Spawn("Doomed").AddComponent<Ticker>();
        Ticker& other = scene.Spawn("Other").AddComponent<Ticker>();
        // Starts alternate between the two components, so entries to be removed lie among entries
        // that must stay. The doomed one owns twice as many as the other: a routine and a
        // repeating call per pass.
        for (int i = 0; i < owned; ++i) {
            doomed.StartCoroutine(CountFrames(doomed));
            other.StartCoroutine(CountFrames(other));
            doomed.InvokeRepeating("Tick", 0.0f, 1.0f / 60.0f);
        }
        StepSeconds(0.1f);
        const std::size_t otherRoutines = static_cast<std::size_t>(owned);
        scene.Destroy(doomed.gameObject());
        Step(1);  // destroyed at the end of this frame
        EXPECT_EQ(scene.scheduler().ActiveCount(), otherRoutines)
            << "only the other component's routines are left";
        // Each surviving routine ticks once per frame, so three frames add 3 * owned; with 5
        // routines that is 15.
        const int before = other.ticks;
        Step(3);
        EXPECT_EQ(other.ticks, before + 3 * owned);
        // Emptying the scheduler here lets the next pass count from zero.
        scene.Destroy(other.gameObject());
        Step(1);
        EXPECT_EQ(scene.scheduler().ActiveCount(), 0u);
    }
}

}  // namespace
}  // namespace vk
