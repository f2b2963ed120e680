/*
 * Checks the order of the phases within a frame and what is put off to its end or to the next
 * frame. Recorders, phase hooks, a delayed call and a tween write into one shared list, which is
 * compared with the expected sequence. Further tests cover the per-scene instance slots and the
 * destruction of single components.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "core_fixture.h"

namespace vk {
namespace {

struct Recorder : Component {
    VK_COMPONENT(Recorder)
  public:
    std::vector<std::string>* out = nullptr;
    std::string id;
    void Note(const std::string& what) {
        if (out) out->push_back(id + "." + what);  // Awake on a live object runs before wiring
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// On an object from CreateObject the wiring is done before Awaken, so Awake and OnEnable are
// recorded. On a spawned object they have already run inside AddComponent and leave no entry.
Recorder& AddRecorder(GameObject& o, std::vector<std::string>& out, std::string id) {
    Recorder& r = o.AddComponent<Recorder>();
    r.out = &out;
    r.id = std::move(id);
    return r;
}

struct FrameOrderTest : ::testing::Test, test::CoreFixture {
    std::vector<std::string> events;
};

TEST_F(FrameOrderTest, OneFrameRunsEveryPhaseInItsPlace) {
    GameObject& o = scene.CreateObject("A");
    Recorder& r = AddRecorder(o, events, "a");
    EXPECT_TRUE(events.empty()) << "nothing wakes before Awaken";
    scene.Awaken(o);
    scene.AddPhaseHook(FramePhase::Input, [&] { events.push_back("input"); });
    scene.AddPhaseHook(FramePhase::Triggers, [&] { events.push_back("triggers"); });
    // With no delay the call still waits for its own place in the frame, after Update and before
    // the tweens.
    r.Invoke([&] { events.push_back("delayed"); }, 0.0f);
    TweenOptions options;
    // Far longer than one frame, so the tween is still running and sets its value once in the step
    // below.
    options.duration = 10.0f;
    scene.tweens().Float([] { return 0.0f; }, [&](float) { events.push_back("tween"); }, 1.0f,
                         options);
    // Requested before the frame runs, yet Start, Update and LateUpdate still happen; OnDisable
    // and OnDestroy close the frame.
    scene.Destroy(o);
    Step(1);
    const std::vector<std::string> expected = {
        "a.Awake", "a.OnEnable", "input",        "a.Start",     "a.Update",   "delayed",
        "tween",   "triggers",   "a.LateUpdate", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(scene.Find("A"), nullptr);
}

TEST_F(FrameOrderTest, DestructionIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    GameObject& parent = scene.Spawn("P");
    GameObject& child = scene.Spawn("C", &parent.transform());
    AddRecorder(child, events, "c");
    scene.Destroy(parent);
    EXPECT_NE(scene.Find("P/C"), nullptr) << "still there until the frame ends";
    Step(1);
    EXPECT_EQ(scene.Find("C"), nullptr);
    EXPECT_EQ(events.back(), "c.OnDestroy");
}

TEST_F(FrameOrderTest, ActivationRunsAwakeOnceAndEnableDisableEachTime) {
    GameObject& o = scene.CreateObject("A");
    o.SetActive(false);
    AddRecorder(o, events, "a");
    scene.Awaken(o);
    Step(1);
    EXPECT_TRUE(events.empty()) << "an inactive object neither wakes nor starts";
    o.SetActive(true);
    Step(1);
    // No frame runs between or after these two calls: OnDisable and OnEnable are recorded at once,
    // and neither Awake nor Start comes again.
    o.SetActive(false);
    o.SetActive(true);
    const std::vector<std::string> expected = {"a.Awake",   "a.OnEnable",   "a.Start",
                                               "a.Update",  "a.LateUpdate", "a.OnDisable",
                                               "a.OnEnable"};
    EXPECT_EQ(events, expected);
}

struct Spawner : Component {
    VK_COMPONENT(Spawner)
  public:
    std::vector<std::string>* out = nullptr;
    // Makes the spawning happen once, so the second frame adds no further object and the index
    // checked in the test stays right.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        GameObject& late = scene().CreateObject("Late");
        AddRecorder(late, *out, "late");
        scene().Awaken(late);
    }
};

TEST_F(FrameOrderTest, ComponentsCreatedDuringUpdateStartOnTheNextFrame) {
    Spawner& s = scene.Spawn("S").AddComponent<Spawner>();
    s.out = &events;
    Step(1);
    // Awaken runs Awake and OnEnable on the spot, in the middle of the Update pass. The new
    // component gets no Start, and not even a LateUpdate, in that frame, so Start is the third
    // entry.
    EXPECT_EQ(events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Step(1);
    EXPECT_EQ(events[2], "late.Start");
}

struct Manager : Component {
    VK_COMPONENT(Manager)
};

TEST_F(FrameOrderTest, RegistrationPatterns) {
    struct Case {
        // secondHolds is both what the second registration returns and whether the slot then
        // points at the second manager.
        InstancePolicy policy;
        bool secondHolds;
        bool secondObjectDestroyed;
    };
    const Case cases[] = {
        {InstancePolicy::FirstStays, false, false},
        {InstancePolicy::LastWins, true, false},
        {InstancePolicy::DestroySecond, false, true},
    };
    for (const Case& c : cases) {
        // A scene of its own for each policy, so the slot is empty when the first manager
        // registers, which succeeds under all three.
        test::CoreFixture f;
        Manager& first = f.scene.Spawn("First").AddComponent<Manager>();
        Manager& second = f.scene.Spawn("Second").AddComponent<Manager>();
        EXPECT_TRUE(f.scene.RegisterInstance(&first, c.policy));
        EXPECT_EQ(f.scene.RegisterInstance(&second, c.policy), c.secondHolds);
        EXPECT_EQ(f.scene.Instance<Manager>(), c.secondHolds ? &second : &first);
        // The second object can only be looked for after a frame, since its destruction is
        // deferred too.
        f.Step(1);
        EXPECT_EQ(f.scene.Find("Second") == nullptr, c.secondObjectDestroyed);
        // A destroyed holder leaves the slot empty rather than dangling.
        Manager* holder = f.scene.Instance<Manager>();
        f.scene.Destroy(holder->gameObject());
        f.Step(1);
        EXPECT_EQ(f.scene.Instance<Manager>(), nullptr);
    }
    // Each scene has its own references.
    test::CoreFixture other;
    EXPECT_EQ(other.scene.Instance<Manager>(), nullptr);
}

// Destroys another object's component when it goes: a destruction the destroy pass only meets
// while it runs.
struct TakesAlong : Component {
    VK_COMPONENT(TakesAlong)
  public:
    // Read in OnDestroy, so the target must still exist when this component goes.
    Component* other = nullptr;
    void OnDestroy() override {
        if (other) scene().Destroy(*other);
    }
};

// A component destroyed alone leaves its object's list, even when the destruction comes from
// another one's OnDestroy in the same pass; the objects themselves stay.
TEST_F(FrameOrderTest, AComponentDestroyedAloneLeavesItsObjectsListAndTheObjectStays) {
    GameObject& a = scene.Spawn("A");
    GameObject& b = scene.Spawn("B");
    GameObject& c = scene.Spawn("C");
    Recorder& onA = AddRecorder(a, events, "a");
    AddRecorder(a, events, "a2");
    Recorder& onB = AddRecorder(b, events, "b");
    TakesAlong& along = c.AddComponent<TakesAlong>();
    along.other = &onB;
    // Lets the components live through a frame first, so the destructions below meet started ones.
    Step();
    scene.Destroy(onA);
    scene.Destroy(along);
    // One frame is enough for both levels: destroying along asks for onB during the pass, and the
    // same pass still takes it.
    Step();
    // Only a2 is left on the first object.
    EXPECT_EQ(a.components().size(), 1u);
    EXPECT_TRUE(b.components().empty()) << "destroyed from another's OnDestroy";
    EXPECT_TRUE(c.components().empty());
    EXPECT_EQ(scene.FindById(a.id()), &a);
    EXPECT_EQ(scene.FindById(b.id()), &b);
    EXPECT_EQ(scene.FindById(c.id()), &c);
    // Searched for anywhere in the list, because its position among the other destructions is not
    // what is tested.
    EXPECT_NE(std::find(events.begin(), events.end(), "b.OnDestroy"), events.end());
}

}  // namespace
}  // namespace vk
