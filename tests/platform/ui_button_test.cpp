/*
 * Checks when a button accepts presses and holds, and what it calls in which order. ButtonRig
 * builds a small scene in which scene bindings and runtime listeners append to one shared list of
 * strings, so the tests compare whole call sequences. Table-driven tests then switch off one
 * condition at a time, end a hold in different ways, or destroy a binding's target. Destruction
 * takes effect at the end of a frame, so tests that depend on it call Step first.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "ui_test_scene.h"

namespace vk {
namespace {

using uitest::CallOn;
using uitest::UiScene;
using uitest::UiTestRecorder;

// A button under a parent, with one scene binding and one runtime listener per event.
struct ButtonRig {
    // Member order matters: the scene must exist before the references below are initialized from
    // it, and calls must outlive the listeners that append to it.
    UiScene s;
    std::vector<std::string> calls;
    GameObject& parent = s.scene.CreateObject("Hud");
    GameObject& object = s.scene.CreateObject("Pause", &parent.transform());
    Button& button = object.AddComponent<Button>();
    UiTestRecorder& target = s.scene.CreateObject("Target").AddComponent<UiTestRecorder>();

    // The listeners capture this and the recorder keeps a pointer to calls, so a rig must stay
    // where it was built and not be copied or moved.
    ButtonRig() {
        target.calls = &calls;
        for (const char* event : {"onClick", "onDown", "onUp"}) {
            // All three events record the same "Hit", so in the expected lists the listener's
            // entry after it tells which event ran.
            EXPECT_TRUE(button.Bind(event, CallOn(target, "Hit")));
        }
        button.onClick.AddListener([this] { calls.push_back("click"); });
        button.onDown.AddListener([this] { calls.push_back("down"); });
        button.onUp.AddListener([this] { calls.push_back("up"); });
        s.scene.Awaken(parent);
        s.scene.Awaken(target.gameObject());
    }
};

struct PressCase {
    const char* name;
    bool parentActive;
    bool selfActive;
    bool enabled;
    bool interactable;
    bool pressable;
};

// Makes gtest print the case name when a case fails; it finds this overload through the namespace
// of PressCase.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonPressRules : public ::testing::TestWithParam<PressCase> {};

TEST_P(ButtonPressRules, PressAndPointerDownFollowTheSameRules) {
    const PressCase& c = GetParam();
    ButtonRig rig;
    rig.parent.SetActive(c.parentActive);
    rig.object.SetActive(c.selfActive);
    rig.button.SetEnabled(c.enabled);
    rig.button.interactable = c.interactable;
    // Runs a frame after the switches are set, before any of them is tested.
    rig.s.Step();

    EXPECT_EQ(rig.button.IsPressable(), c.pressable);
    // Press reports whether the click happened, so its result has to agree with IsPressable in
    // each row.
    EXPECT_EQ(rig.button.Press(), c.pressable);
    const std::vector<std::string> clicked =
        c.pressable ? std::vector<std::string>{"Hit", "click"} : std::vector<std::string>{};
    EXPECT_EQ(rig.calls, clicked);  // the scene's binding runs before the runtime listener

    rig.calls.clear();
    EXPECT_EQ(rig.button.PointerDown(), c.pressable);
    EXPECT_EQ(rig.button.IsHeld(), c.pressable);
    EXPECT_EQ(rig.button.PointerUp(), c.pressable);
    // A refused PointerDown leaves nothing held, so the PointerUp after it returns false and
    // neither event runs.
    const std::vector<std::string> held = c.pressable
                                              ? std::vector<std::string>{"Hit", "down", "Hit", "up"}
                                              : std::vector<std::string>{};
    EXPECT_EQ(rig.calls, held);
}

// Each of the four middle rows turns off a single condition, which shows that every one of them is
// enough to block the button by itself.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonPressRules,
    ::testing::Values(PressCase{"AllOn", true, true, true, true, true},
                      PressCase{"ParentInactive", false, true, true, true, false},
                      PressCase{"SelfInactive", true, false, true, true, false},
                      PressCase{"ComponentDisabled", true, true, false, true, false},
                      PressCase{"NotInteractable", true, true, true, false, false},
                      PressCase{"EverythingOff", false, false, false, false, false}),
    [](const ::testing::TestParamInfo<PressCase>& i) { return std::string(i.param.name); });

TEST(Button, PressByNameGoesThroughTheSameRules) {
    ButtonRig rig;
    ASSERT_TRUE(rig.button.CallOperation("Press"));
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"Hit", "click"}));
    rig.calls.clear();
    rig.button.interactable = false;
    // The result says that the operation was found and called, not that the button clicked: it is
    // true here although the press is refused and no call is recorded.
    ASSERT_TRUE(rig.button.CallOperation("Press"));
    EXPECT_TRUE(rig.calls.empty());
    const FieldInfo* pressable = rig.button.Type().FindField("pressable");
    ASSERT_NE(pressable, nullptr);
    EXPECT_EQ(*pressable->get(rig.button).Get<bool>(), false);
}

TEST(Button, RemoveAllListenersKeepsTheSceneBindings) {
    ButtonRig rig;
    rig.button.onClick.RemoveAllListeners();
    EXPECT_EQ(rig.button.onClick.ListenerCount(), 0u);
    // The scene's binding is counted apart from runtime listeners, so it survives their removal
    // and still records "Hit" below.
    EXPECT_EQ(rig.button.onClick.PersistentCount(), 1u);
    rig.button.Press();
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"Hit"}));
}

TEST(Button, BindRefusesEventsItDoesNotHave) {
    ButtonRig rig;
    EXPECT_FALSE(rig.button.Bind("onValueChanged", CallOn(rig.target, "Hit")));
    // Event names are matched exactly, including case: "onClick" exists and "OnClick" does not.
    EXPECT_FALSE(rig.button.Bind("OnClick", CallOn(rig.target, "Hit")));
}

TEST(Button, AHoldNeverSticks) {
    struct Case {
        const char* name;
        void (*whileHeld)(ButtonRig&);
        // Turning interactable off does not end a hold, so the release still runs onUp and returns
        // true. Deactivating or disabling ends the hold at once, and the later PointerUp finds
        // nothing to release.
        bool upRunsOnRelease;  // false: the hold already ended by itself
        bool freed = false;    // the button no longer exists to be released
    };
    const Case cases[] = {
        {"MadeNonInteractable", [](ButtonRig& r) { r.button.interactable = false; }, true},
        {"Deactivated", [](ButtonRig& r) { r.object.SetActive(false); }, false},
        {"ParentDeactivated", [](ButtonRig& r) { r.parent.SetActive(false); }, false},
        {"Disabled", [](ButtonRig& r) { r.button.SetEnabled(false); }, false},
        {"Destroyed",
         [](ButtonRig& r) {
             r.s.scene.Destroy(r.object);
             // The object is freed at the end of the frame, so the step is needed before the hold
             // can be said to have ended with it.
             r.s.Step();
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonRig rig;
        ASSERT_TRUE(rig.button.PointerDown());
        rig.calls.clear();
        c.whileHeld(rig);
        // After the "Destroyed" case rig.button refers to a freed object and must not be touched.
        // The calls list belongs to the rig and can still be checked.
        if (!c.freed) {
            EXPECT_EQ(rig.button.PointerUp(), c.upRunsOnRelease);
            EXPECT_FALSE(rig.button.IsHeld());
        }
        // onUp ran exactly once, whether on release or when the button went away.
        EXPECT_EQ(rig.calls, (std::vector<std::string>{"Hit", "up"}));
    }
}

TEST(Button, NoDoubleDownAndNoReleaseWithoutHold) {
    ButtonRig rig;
    EXPECT_FALSE(rig.button.PointerUp());
    EXPECT_TRUE(rig.button.PointerDown());
    // The second down is refused without calling anything, so one release ends the hold and the
    // list holds a single down and up.
    EXPECT_FALSE(rig.button.PointerDown());
    EXPECT_TRUE(rig.button.PointerUp());
    EXPECT_FALSE(rig.button.PointerUp());
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"Hit", "down", "Hit", "up"}));
}

TEST(Button, ListenerThatHidesTheButtonLetsTheClickFinish) {
    ButtonRig rig;
    // Drops the rig's own "click" listener, so the list shows only the scene's "Hit" and the two
    // listeners added here.
    rig.button.onClick.RemoveAllListeners();
    rig.button.onClick.AddListener([&] {
        rig.calls.push_back("hide");
        rig.object.SetActive(false);
    });
    rig.button.onClick.AddListener([&] { rig.calls.push_back("after"); });
    EXPECT_TRUE(rig.button.Press());
    // The first click ran to its end although a listener hid the object midway; this one is
    // refused because the object is now inactive.
    EXPECT_FALSE(rig.button.Press());
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"Hit", "hide", "after"}));
}

TEST(Button, BindingToADestroyedTargetIsSkippedWithAWarning) {
    struct Case {
        const char* name;
        bool wholeObject;
        const char* warning;
    };
    const Case cases[] = {
        {"ObjectDestroyed", true, "Binding to Hit skipped: its object is gone."},
        {"ComponentDestroyed", false, "Binding to Hit skipped: its component is gone."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonRig rig;
        LogCapture capture(rig.s.log);
        if (c.wholeObject) {
            rig.s.scene.Destroy(rig.target.gameObject());
        } else {
            rig.s.scene.Destroy(rig.target);
        }
        // Destruction waits for the end of the frame; after it the target is freed.
        EXPECT_TRUE(rig.button.Press());
        rig.s.Step();
        EXPECT_TRUE(rig.button.Press());
        // The first press adds "Hit" and "click", the second only "click": the dead binding is
        // skipped with a warning and the runtime listener still runs.
        EXPECT_EQ(rig.calls, (std::vector<std::string>{"Hit", "click", "click"}));
        EXPECT_TRUE(capture.Contains(c.warning));
    }
}

}  // namespace
}  // namespace vk
