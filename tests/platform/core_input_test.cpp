/*
 * Checks how input that arrives between frames is turned into what frames show: button edges, axis
 * values, touches with their phases, the mouse, and whether a pointer is over a widget. The tests
 * feed changes with the Set methods, then call BeginFrame, or the engine's StepFixed, and read the
 * result. The point that recurs is that a press and a lift arriving together are spread over two
 * frames, so that game code polling once a frame misses neither.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/base/analytics.h"
#include "platform/core/input.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "platform/video/scripted_video_service.h"

namespace vk {
namespace {

// What one frame shows of the button "Sprint": held, pressed this frame, released this frame.
struct Seen {
    bool held, down, up;
    bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print the three flags by name.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{held " << s.held << ", down " << s.down << ", up " << s.up << "}";
}

struct ButtonCase {
    const char* name;
    bool startHeld;             // held and shown before the changes arrive
    std::vector<bool> changes;  // SetButton calls between two frames
    std::vector<Seen> frames;   // what the following frames show
};

// gtest finds this by its name and prints the case name for a parameter in place of its raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class InputButtonEdges : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(InputButtonEdges, ChangesBetweenFramesReachTheFramesInOrder) {
    const ButtonCase& c = GetParam();
    Input input;
    if (c.startHeld) {
        input.SetButton("Sprint", true);
        // The first frame shows the press with its down edge, the second only the hold, which is
        // the state the case starts from.
        input.BeginFrame();
        input.BeginFrame();
        ASSERT_EQ((Seen{input.GetButton("Sprint"), input.GetButtonDown("Sprint"),
                        input.GetButtonUp("Sprint")}),
                  (Seen{true, false, false}));
    }
    // All changes go in before the next BeginFrame, so the order of the frames below comes from
    // the input's own bookkeeping.
    for (bool held : c.changes) input.SetButton("Sprint", held);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        input.BeginFrame();
        const Seen got{input.GetButton("Sprint"), input.GetButtonDown("Sprint"),
                       input.GetButtonUp("Sprint")};
        EXPECT_EQ(got, c.frames[i]) << "frame " << i + 1;
    }
}

constexpr Seen kIdle{false, false, false};
// Held is true in the frame of the press and already false in the frame of the release.
constexpr Seen kPressed{true, true, false};
constexpr Seen kHeld{true, false, false};
constexpr Seen kReleased{false, false, true};

// The first flag and the changes set up a case, the list after them is what the frames must show.
// Six changes ending released look like a single tap: pressed, released, idle. Five ending held
// look like a single press. The lambda at the end names the tests, and gtest takes only letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputButtonEdges,
    ::testing::Values(
        ButtonCase{"PressShowsOnceThenHolds", false, {true}, {kPressed, kHeld, kHeld}},
        ButtonCase{
            "TapBetweenFramesIsDownThenUp", false, {true, false}, {kPressed, kReleased, kIdle}},
        ButtonCase{
            "LiftAndPressAgainIsUpThenDown", true, {false, true}, {kReleased, kPressed, kHeld}},
        ButtonCase{"RepeatedStateIsNoEdge", true, {true, true}, {kHeld}},
        // A burst faster than the frames settles on the last state without building lag.
        ButtonCase{"BurstEndsReleasedWithinTwoFrames",
                   false,
                   {true, false, true, false, true, false},
                   {kPressed, kReleased, kIdle}},
        ButtonCase{
            "BurstEndsHeld", false, {true, false, true, false, true}, {kPressed, kHeld, kHeld}}),
    [](const ::testing::TestParamInfo<ButtonCase>& p) { return std::string(p.param.name); });

TEST(InputAxes, ValuesThatAreNotNumbersReadAsZero) {
    Input input;
    input.SetAxis("Horizontal", 0.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f) << "an axis never set";
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        // A good value goes in first, so reading zero shows that the bad one replaced it and was
        // not simply ignored, which would leave 3.
        input.SetAxis("Mouse Y", 3.0f);
        input.SetAxis("Mouse Y", bad);
        EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f) << bad;
    }
}

struct TouchSeen {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
};

// Compares the touches by index, so their order counts as well. It also checks both ends of the
// range: one past the last index and -1 give null.
void ExpectTouches(const Input& input, const std::vector<TouchSeen>& want, const char* when) {
    ASSERT_EQ(input.touchCount(), static_cast<int>(want.size())) << when;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Touch* t = input.GetTouch(static_cast<int>(i));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->fingerId, want[i].fingerId) << when;
        EXPECT_EQ(t->phase, want[i].phase) << when << ", finger " << t->fingerId;
        EXPECT_EQ(t->position, want[i].position) << when << ", finger " << t->fingerId;
        EXPECT_EQ(t->deltaPosition, want[i].delta) << when << ", finger " << t->fingerId;
    }
    EXPECT_EQ(input.GetTouch(static_cast<int>(want.size())), nullptr) << when;
    EXPECT_EQ(input.GetTouch(-1), nullptr) << when;
}

// Many axes and buttons fed at once: each name reads as if it were the only one. Every button
// name is also fed alone to an Input of its own, and each frame both must show the same.
TEST(InputNames, ManyNamesAtOnceEachReadAsIfAlone) {
    constexpr int kNames = 9;
    // Gives "Button0", "Axis 1", "Button2" and so on. Each name is used as a button and as an
    // axis, so the two kinds must not mix.
    auto nameOf = [](int i) { return std::string(i % 2 ? "Axis " : "Button") + std::to_string(i); };
    Input all;
    std::vector<Input> alone(kNames);
    std::vector<float> axes(kNames, 0.0f);
    // The seed is fixed, so a failure comes back with the same frame and name.
    std::mt19937 rng(17);
    for (int frame = 0; frame < 400; ++frame) {
        // Six changes over nine names: one name can change several times before a frame, which
        // brings bursts into the comparison.
        for (int k = 0; k < 6; ++k) {
            const int i = static_cast<int>(rng() % kNames);
            const std::string name = nameOf(i);
            if (rng() % 2) {
                // Gives -1, -0.5, 0, 0.5 or 1. The cast to int comes before the subtraction
                // because 0 - 2 would wrap around in unsigned arithmetic. Halves are exact in a
                // float, so the values can be compared with plain equality.
                const float v = static_cast<float>(static_cast<int>(rng() % 5) - 2) * 0.5f;
                axes[static_cast<std::size_t>(i)] = v;
                all.SetAxis(name, v);
            } else {
                const bool held = rng() % 2 == 0;
                all.SetButton(name, held);
                alone[static_cast<std::size_t>(i)].SetButton(name, held);
            }
        }
        all.BeginFrame();
        // Each lone input takes a frame even if nothing was fed to it; otherwise its edges would
        // last longer than those of the shared one.
        for (Input& in : alone) in.BeginFrame();
        for (int i = 0; i < kNames; ++i) {
            const std::string name = nameOf(i);
            const Input& own = alone[static_cast<std::size_t>(i)];
            ASSERT_EQ(all.GetAxis(name), axes[static_cast<std::size_t>(i)]) << name << frame;
            ASSERT_EQ(all.GetButton(name), own.GetButton(name)) << name << " frame " << frame;
            ASSERT_EQ(all.GetButtonDown(name), own.GetButtonDown(name)) << name << frame;
            ASSERT_EQ(all.GetButtonUp(name), own.GetButtonUp(name)) << name << " frame " << frame;
        }
        EXPECT_EQ(all.GetAxis("never set"), 0.0f);
        EXPECT_FALSE(all.GetButton("never set"));
    }
}

TEST(InputTouches, ATapBetweenFramesBeginsInOneFrameAndEndsInTheNext) {
    Input input;
    input.SetPointer(0, 100, 200, true);
    // The lift is held back until the second frame, so the tap is seen beginning before it is seen
    // ending.
    input.SetPointer(0, 100, 200, false);
    input.BeginFrame();
    ExpectTouches(input, {{0, TouchPhase::Began, {100, 200}, {0, 0}}}, "frame 1");
    input.BeginFrame();
    ExpectTouches(input, {{0, TouchPhase::Ended, {100, 200}, {0, 0}}}, "frame 2");
    input.BeginFrame();
    ExpectTouches(input, {}, "frame 3");
}

TEST(InputTouches, TwoFingersKeepTheirOrderAndPhases) {
    Input input;
    input.SetPointer(3, 10, 10, true);
    input.BeginFrame();
    input.SetPointer(3, 15, 12, true);  // several moves in one frame: the last one counts
    input.SetPointer(3, 18, 14, true);
    input.SetPointer(1, 500, 500, true);
    input.BeginFrame();
    // The delta runs from the position of the previous frame: (18, 14) less (10, 10) is (8, 4),
    // with the step over (15, 12) included. Finger 3 stays first because it touched first, not
    // because of its id.
    ExpectTouches(
        input,
        {{3, TouchPhase::Moved, {18, 14}, {8, 4}}, {1, TouchPhase::Began, {500, 500}, {0, 0}}},
        "second finger down");
    input.SetPointer(3, 20, 14, false);  // lifted somewhere else than it last was
    input.BeginFrame();
    // The place of the lift counts as movement: from (18, 14) to (20, 14) is (2, 0), reported
    // together with the end.
    ExpectTouches(
        input,
        {{3, TouchPhase::Ended, {20, 14}, {2, 0}}, {1, TouchPhase::Stationary, {500, 500}, {0, 0}}},
        "first finger lifted");
    input.BeginFrame();
    // An ended touch is listed for one frame, after which finger 1 moves up to index 0.
    ExpectTouches(input, {{1, TouchPhase::Stationary, {500, 500}, {0, 0}}}, "one left");
    // The same finger id touching again is a new touch.
    input.SetPointer(3, 40, 40, true);
    input.BeginFrame();
    // Finger 3 now comes after finger 1, as its old place was given up with the old touch.
    ExpectTouches(
        input,
        {{1, TouchPhase::Stationary, {500, 500}, {0, 0}}, {3, TouchPhase::Began, {40, 40}, {0, 0}}},
        "touching again");
}

TEST(InputTouches, TheMouseIsNoTouchAndBadPointersAreRefused) {
    Input input;
    EXPECT_TRUE(input.SetPointer(Input::kMousePointer, 30, 40, true));
    // Press and lift arrive before one frame, so the mouse button follows the same rule as a tap:
    // down in the first frame, up in the second.
    input.SetPointer(Input::kMousePointer, 30, 40, false);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetMouseButton());
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_EQ(input.mousePosition(), Vec2(30, 40));
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButton());
    EXPECT_TRUE(input.GetMouseButtonUp());
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonUp());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(input.SetPointer(-2, 1, 1, true));
    EXPECT_FALSE(input.SetPointer(0, nan, 1, true));
    EXPECT_FALSE(
        input.SetPointer(Input::kMousePointer, 1, std::numeric_limits<float>::infinity(), true));
    // The refused calls must leave no trace: no touch, no button, and the mouse still where it was
    // last accepted.
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton());
    EXPECT_EQ(input.mousePosition(), Vec2(30, 40));
}

// A 200 x 200 widget in the middle of the screen, under the engine's own hit test.
struct InputOverUi : ::testing::Test {
    // The services are declared ahead of the engine because members are built in this order and
    // destroyed in reverse, so they exist for as long as the engine does.
    MemoryStore store;
    MemoryAnalytics analytics;
    ScriptedVideoService video;
    Engine engine{EngineConfig{}, store, analytics, video};
    // Refers into the engine, so it has to be declared after it.
    Input& input = engine.input();

    void SetUp() override {
        engine.scenes().Register("UI", [](Scene& s) {
            GameObject& w = s.Spawn("Widget");
            UIRect& r = w.AddComponent<UIRect>();
            r.width = 200;
            r.height = 200;
            w.AddComponent<Image>();
        });
        ASSERT_TRUE(engine.scenes().LoadScene("UI"));
    }
};

TEST_F(InputOverUi, AnswersFromTheWidgetsOnTheCurrentScreen) {
    EXPECT_FALSE(input.IsPointerOverUI()) << "the mouse has not been seen yet";
    // On the full-size screen the widget covers 860 to 1060 across and 440 to 640 down. The mouse
    // and finger 0 lie inside, finger 1 far outside. The mouse counts without its button held.
    input.SetPointer(Input::kMousePointer, 900, 500, false);
    input.SetPointer(0, 1000, 600, true);
    input.SetPointer(1, 100, 100, true);
    engine.StepFixed();
    EXPECT_TRUE(input.IsPointerOverUI());
    EXPECT_TRUE(input.IsPointerOverUI(0));
    EXPECT_FALSE(input.IsPointerOverUI(1));
    EXPECT_FALSE(input.IsPointerOverUI(7)) << "no such finger";

    // Half the reference size: the widget shrinks to 100 x 100 around (480, 270).
    input.SetScreenSize(960, 540);
    // The mouse is still at (900, 500), while the widget now spans only 430 to 530 by 220 to 320.
    // The answer follows the new size without another frame.
    EXPECT_FALSE(input.IsPointerOverUI());
    input.SetPointer(Input::kMousePointer, 480, 270, false);
    engine.StepFixed();
    EXPECT_TRUE(input.IsPointerOverUI());

    input.SetScreenSize(0, 540);
    EXPECT_EQ(input.screenWidth(), 960.0f) << "a screen without area is refused";

    engine.scene()->Find("Widget")->SetActive(false);
    // Asked without a frame in between: hiding the object changes the answer at once.
    EXPECT_FALSE(input.IsPointerOverUI()) << "a hidden widget catches nothing";
}

}  // namespace
}  // namespace vk
