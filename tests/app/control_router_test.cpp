/*
 * Feeds pointer and key events to a router and reads the result from the input state, the buttons
 * and the click list. Events are queued first; applying them to the scene and then beginning the
 * input frame makes them visible, so each test queues, runs a frame and then checks. The place
 * where a pointer goes down decides what it drives: a button, the joystick, another widget or the
 * camera. Held controls carry over from frame to frame until they are released.
 */
#include "app/logic/control_router.h"

#include <gtest/gtest.h>

#include "platform/core/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "support/bare_scene.h"

namespace vk {
namespace {

// A 1920x1080 screen (scale 1) with a joystick, a sprint button, an action button, a digit
// key and a plain picture, like the HUD's.
class RouterTest : public ::testing::Test {
  protected:
    RouterTest() : router(input) {
        router.SetScreen(1920.0f, 1080.0f);
        stick = Widget("Joystick", 200.0f, 880.0f, 260.0f, false);
        sprint = Widget("SprintBtn", 500.0f, 950.0f, 100.0f, true);
        action = Widget("actionBTN", 1700.0f, 900.0f, 190.0f, true)->GetComponent<Button>();
        Button* seven = Widget("Key7", 960.0f, 540.0f, 100.0f, true)->GetComponent<Button>();
        // The digit key test relies on this child text: Digit7 has to end up clicking the button
        // above it.
        GameObject& label = bare.scene.Spawn("Label", &seven->gameObject().transform());
        label.AddComponent<Text>().text = "7";
        picture = Widget("Picture", 960.0f, 200.0f, 200.0f, false);
        for (Button* b : {action, seven}) {
            // Clicks are recorded by object name in the order they happen, so tests can check both
            // which button fired and how often.
            b->onClick.AddListener([this, b] { clicks.push_back(b->gameObject().name); });
        }
    }

    // A square widget centred at (x, y), with an Image, and a Button when asked.
    GameObject* Widget(const char* name, float x, float y, float size, bool button) {
        GameObject& o = bare.scene.Spawn(name);
        auto& r = o.AddComponent<UIRect>();
        r.anchor = UIAnchor::TopLeft;
        // The rectangle is placed by its top-left corner, so half the size comes off the centre:
        // the joystick at (200, 880) with size 260 starts at (70, 750).
        r.x = x - size * 0.5f;
        r.y = y - size * 0.5f;
        r.width = r.height = size;
        o.AddComponent<Image>();
        if (button) o.AddComponent<Button>();
        return &o;
    }

    void Pointer(float x, float y, bool down) {
        // A press and a move look the same here, both with down set; what came before tells them
        // apart.
        router.QueuePointer(Input::kMousePointer, Vec2(x, y), down);
    }
    // Events reach the game at the start of the next frame.
    void Frame() {
        router.Apply(&bare.scene);
        input.BeginFrame();
    }

    // Order matters: the router is built from the input, so the input has to be declared before
    // it.
    test::BareScene bare;
    Input input;
    ControlRouter router;
    GameObject* stick = nullptr;
    GameObject* sprint = nullptr;
    Button* action = nullptr;
    GameObject* picture = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(RouterTest, AClickIsAPressAndReleaseOnTheSameButton) {
    Pointer(1700, 900, true);
    Frame();
    EXPECT_EQ(router.lastTarget(), ControlRouter::Target::Button);
    EXPECT_TRUE(action->IsHeld());
    EXPECT_TRUE(clicks.empty());
    // Five pixels off the press but still on the button, which spans 1605 to 1795 across, so this
    // release clicks.
    Pointer(1705, 905, false);
    Frame();
    EXPECT_FALSE(action->IsHeld());
    EXPECT_EQ(clicks, std::vector<std::string>{"actionBTN"});

    // Released elsewhere: the hold ends, no click.
    Pointer(1700, 900, true);
    // A move with the pointer still down. All three events are handled in one frame and in order,
    // so the release lands away from the button.
    Pointer(100, 100, true);
    Pointer(100, 100, false);
    Frame();
    EXPECT_FALSE(action->IsHeld());
    EXPECT_EQ(clicks.size(), 1u);

    // Made unpressable while held: no click on release.
    Pointer(1700, 900, true);
    Frame();
    // Changed between press and release, so the check has to happen at the release as well.
    action->interactable = false;
    Pointer(1700, 900, false);
    Frame();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(RouterTest, TheMouseIsAlsoFingerZeroAndOverTheInterface) {
    Pointer(960, 200, true);
    Frame();
    EXPECT_EQ(router.lastTarget(), ControlRouter::Target::Widget);
    EXPECT_TRUE(input.GetMouseButtonDown());
    // Stops the test here if there is no touch, since the lines below dereference it.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0)->position, Vec2(960, 200));
}

TEST_F(RouterTest, TheJoystickDrivesTheMoveAxes) {
    Pointer(200, 880, true);
    Frame();
    EXPECT_EQ(router.lastTarget(), ControlRouter::Target::Stick);
    // The radius is half the widget's 260 pixels. Screen y grows downwards, so a smaller y is
    // forward.
    Pointer(200, 880 - 130, true);  // the full radius upwards: forward
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
    // 400 / 130 is about 3.1 radii, which has to come out as 1.
    Pointer(200 + 400, 880, true);  // far to the right: clamped to 1
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
    EXPECT_NEAR(input.GetAxis("Vertical"), 0.0f, 1e-6f);
    Pointer(200 + 400, 880, false);
    Frame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);

    // A hidden joystick catches nothing: the drag looks instead.
    stick->SetActive(false);
    Pointer(200, 880, true);
    Frame();
    EXPECT_EQ(router.lastTarget(), ControlRouter::Target::Look);
}

TEST_F(RouterTest, ADragOutsideTheInterfaceTurnsTheCameraForOneFrame) {
    // Clear of the widgets: the nearest ones, the digit key and the picture, end at x = 1010 and x
    // = 1060.
    Pointer(1200, 500, true);
    Frame();
    EXPECT_TRUE(router.looking());
    // 100 pixels right and 20 up; y falls from 500 to 480, yet the axis must be positive.
    Pointer(1300, 480, true);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 100.0f * ControlRouter::kLookXPerPixel);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 20.0f * ControlRouter::kLookYPerPixel);  // up is up
    Frame();  // no movement this frame
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    Pointer(1300, 480, false);
    Frame();
    EXPECT_FALSE(router.looking());
}

TEST_F(RouterTest, KeysMoveSprintAndPressTheHudsButtons) {
    router.QueueKey(AppKey::Forward, true);
    router.QueueKey(AppKey::Right, true);
    router.QueueKey(AppKey::Sprint, true);
    Frame();
    // Two keys at once give a diagonal of length 1, so each axis gets 1 / sqrt(2), or 0.7071, and
    // walking diagonally is no faster.
    EXPECT_NEAR(input.GetAxis("Vertical"), 0.7071f, 1e-3f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.7071f, 1e-3f);
    EXPECT_TRUE(input.GetButtonDown("Sprint"));

    // Pressed and released before the frame runs; the click must still come through.
    router.QueueKey(AppKey::Action, true);
    router.QueueKey(AppKey::Action, false);
    router.QueueKey(AppKey::Digit7, true);
    router.QueueKey(AppKey::Digit3, true);  // no key labelled 3: nothing
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"actionBTN", "Key7"}));

    router.QueueKey(AppKey::Forward, false);
    router.QueueKey(AppKey::Right, false);
    router.QueueKey(AppKey::Sprint, false);
    Frame();
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    EXPECT_TRUE(input.GetButtonUp("Sprint"));
}

TEST_F(RouterTest, HoldingTheSprintWidgetHoldsTheSprintButton) {
    // The centre of the sprint widget. Here a pointer, not a key, has to hold the named input
    // button down.
    Pointer(500, 950, true);
    Frame();
    EXPECT_TRUE(input.GetButton("Sprint"));
    Pointer(500, 950, false);
    Frame();
    EXPECT_FALSE(input.GetButton("Sprint"));
}

TEST_F(RouterTest, EscIsAlsoTheMenusBackKey) {
    router.QueueKey(AppKey::Pause, true);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Cancel"));
    router.QueueKey(AppKey::Pause, false);
    Frame();
    EXPECT_TRUE(input.GetButtonUp("Cancel"));
    router.QueueKey(AppKey::Pause, true);
    Frame();
    // The pause key is still down as far as the router knows. The release shows in the input after
    // the next frame, hence the call below.
    router.ReleaseAll(&bare.scene);
    Frame();
    EXPECT_FALSE(input.GetButton("Cancel")) << "letting go of everything lets go of it too";
}

TEST_F(RouterTest, AxesSetByAScriptStayUntilThePlayerUsesTheControls) {
    // Written straight to the input, past the router. The two frames without events must leave it
    // alone.
    input.SetAxis("Vertical", 0.5f);
    Frame();
    Frame();
    EXPECT_EQ(input.GetAxis("Vertical"), 0.5f);
    router.QueueKey(AppKey::Back, true);
    Frame();
    // The first movement key takes the axis over completely: -1 replaces 0.5 and is not added to
    // it.
    EXPECT_EQ(input.GetAxis("Vertical"), -1.0f);
}

TEST_F(RouterTest, LosingFocusLetsGoOfEverything) {
    // Holds a pointer and a key together, so that one release has to undo both kinds.
    Pointer(1700, 900, true);
    router.QueueKey(AppKey::Sprint, true);
    Frame();
    ASSERT_TRUE(action->IsHeld());
    router.ReleaseAll(&bare.scene);
    Frame();
    EXPECT_FALSE(action->IsHeld());
    EXPECT_FALSE(input.GetButton("Sprint"));
    EXPECT_FALSE(input.GetMouseButton());
    // The button's hold was ended by the release, not by letting go on it, so no click may follow.
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace vk
