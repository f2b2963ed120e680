/*
 * Counts callback calls to check when a component starts, updates and stops as its object, its
 * parent or the component itself is switched off and on. The tests drive the fixture's scene by
 * hand: build an object, add a component, call Awaken, then run frames with Step and compare the
 * counters. Switching off before Awaken matters, because a component that is already awake would
 * start on the next frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"

namespace vk {
namespace {

struct Counting : Component {
    VK_COMPONENT(Counting)
  public:
    int starts = 0, updates = 0, lates = 0, enables = 0, disables = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    static void Reflect(TypeBuilder<Counting>&) {}
};

// A kind with no per-frame work: the frame learns that once and skips it after.
struct Quiet : Component {
    VK_COMPONENT(Quiet)
  public:
    int starts = 0;
    void Start() override { ++starts; }
    static void Reflect(TypeBuilder<Quiet>&) {}
};

struct ActivationTest : ::testing::Test, test::CoreFixture {};

TEST_F(ActivationTest, AComponentOfAHiddenObjectStartsOnTheFrameAfterItIsShown) {
    GameObject& o = scene.CreateObject("Hidden");
    o.SetActive(false);
    Counting& c = o.AddComponent<Counting>();
    scene.Awaken(o);
    Step(5);
    EXPECT_EQ(c.starts, 0);
    EXPECT_EQ(c.updates, 0);

    o.SetActive(true);
    Step();
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.updates, 1);
    EXPECT_EQ(c.lates, 1);

    o.SetActive(false);
    Step(3);
    o.SetActive(true);
    Step();
    EXPECT_EQ(c.starts, 1) << "Start runs once in a component's life";
    // One update comes from the frame after the first showing and one from this frame; the three
    // hidden frames add none.
    EXPECT_EQ(c.updates, 2);
}

TEST_F(ActivationTest, ADisabledComponentStartsWhenEnabled) {
    GameObject& o = scene.CreateObject("A");
    Counting& c = o.AddComponent<Counting>();
    c.SetEnabled(false);
    scene.Awaken(o);
    Step(2);
    EXPECT_EQ(c.starts, 0);
    c.SetEnabled(true);
    Step();
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.updates, 1);
}

TEST_F(ActivationTest, MovingUnderAHiddenParentDisablesAndBackEnables) {
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& child = scene.CreateObject("Child");
    Counting& c = child.AddComponent<Counting>();
    scene.Awaken(parent);
    scene.Awaken(child);
    // The child is still a root object here, so hiding the future parent leaves it its one update.
    parent.SetActive(false);
    Step();
    ASSERT_EQ(c.updates, 1);

    child.transform().SetParent(&parent.transform(), true);
    // Read before the next Step: SetParent itself calls OnDisable, without waiting for a frame.
    EXPECT_EQ(c.disables, 1);
    Step();
    EXPECT_EQ(c.updates, 1) << "no frames for a child of a hidden parent";

    child.transform().SetParent(nullptr, true);
    // Awaken gave the first enable, the move back to the root the second.
    EXPECT_EQ(c.enables, 2);
    Step();
    EXPECT_EQ(c.updates, 2);
}

TEST_F(ActivationTest, KindsWithoutFrameWorkStillStart) {
    GameObject& o = scene.CreateObject("Q");
    Quiet& q = o.AddComponent<Quiet>();
    scene.Awaken(o);
    Step(3);
    EXPECT_EQ(q.starts, 1);
}

}  // namespace
}  // namespace vk
