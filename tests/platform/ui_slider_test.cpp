/*
 * Checks how a slider constrains its value to its range and whom it tells about a change. A
 * listener on onValueChanged records each notified value, so a test can compare both the stored
 * value and the notifications. Values arrive by SetValue, quietly by SetValueWithoutNotify, by
 * reflected field, or from a user's drag, and a scene binding can receive the new value as its
 * argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/slider.h"
#include "ui_test_scene.h"

namespace vk {
namespace {

using uitest::CallOn;
using uitest::UiScene;
using uitest::UiTestRecorder;

struct SliderRig {
    UiScene s;
    // A reference to the component inside the scene, so s must be declared first. The listener
    // below captures this, which means a rig must not be copied or moved.
    Slider& slider = s.scene.Spawn("Volume").AddComponent<Slider>();
    std::vector<float> notified;
    SliderRig() {
        slider.onValueChanged.AddListener([this](float v) { notified.push_back(v); });
    }
};

struct ValueCase {
    const char* name;
    float minValue;
    float maxValue;
    bool wholeNumbers;
    float start;
    float set;
    float expected;
    bool notifies;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class SliderSetValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SliderSetValue, ConstrainsAndNotifiesOnlyOnChange) {
    const ValueCase& c = GetParam();
    SliderRig rig;
    // The range comes before the start value, which is read against it. The start is set quietly
    // so that the list holds nothing but what SetValue causes.
    rig.slider.minValue = c.minValue;
    rig.slider.maxValue = c.maxValue;
    rig.slider.wholeNumbers = c.wholeNumbers;
    rig.slider.SetValueWithoutNotify(c.start);
    ASSERT_TRUE(rig.notified.empty());

    EXPECT_EQ(rig.slider.SetValue(c.set), c.notifies);
    EXPECT_FLOAT_EQ(rig.slider.value(), c.expected);
    EXPECT_EQ(rig.notified, c.notifies ? std::vector<float>{c.expected} : std::vector<float>{});
}

// WholeInsideFractionalBounds: 2.6 would round to 3, which is above 2.5, so the result is 2, the
// largest whole number in range. ReversedRange: bounds of 10 and 0 act as 0 to 10, so 20 becomes
// 10. ClampsToWhereItIs: 7 becomes 1, the value already held, so nobody is notified.
INSTANTIATE_TEST_SUITE_P(
    Table, SliderSetValue,
    ::testing::Values(ValueCase{"Inside", 0, 1, false, 0, 0.25f, 0.25f, true},
                      ValueCase{"AboveMax", 0, 1, false, 0, 3, 1, true},
                      ValueCase{"BelowMin", 2, 8, false, 5, -1, 2, true},
                      ValueCase{"SameValue", 0, 1, false, 0.5f, 0.5f, 0.5f, false},
                      ValueCase{"ClampsToWhereItIs", 0, 1, false, 1, 7, 1, false},
                      ValueCase{"WholeRoundsUp", 0, 10, true, 0, 3.6f, 4, true},
                      ValueCase{"WholeRoundsToSame", 0, 10, true, 4, 4.2f, 4, false},
                      ValueCase{"WholeInsideFractionalBounds", 0.5f, 2.5f, true, 1, 2.6f, 2, true},
                      ValueCase{"ReversedRange", 10, 0, false, 5, 20, 10, true},
                      ValueCase{"Negative", -5, -1, true, -3, -4.4f, -4, true}),
    [](const ::testing::TestParamInfo<ValueCase>& i) { return std::string(i.param.name); });

TEST(Slider, WithoutNotifyConstrainsButStaysQuiet) {
    SliderRig rig;
    rig.slider.maxValue = 10.0f;
    rig.slider.wholeNumbers = true;
    rig.slider.SetValueWithoutNotify(12.7f);
    EXPECT_FLOAT_EQ(rig.slider.value(), 10.0f);
    EXPECT_TRUE(rig.notified.empty());
}

TEST(Slider, NaNIsRefusedAndTheValueKept) {
    SliderRig rig;
    LogCapture capture(rig.s.log);
    rig.slider.SetValue(0.5f);
    rig.notified.clear();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(rig.slider.SetValue(nan));
    rig.slider.SetValueWithoutNotify(nan);
    // The field set reports success even though the value is not taken over, so the result of set
    // does not tell content about the refusal.
    ASSERT_TRUE(rig.slider.Type().FindField("value")->set(rig.slider, Value(nan)));
    EXPECT_FLOAT_EQ(rig.slider.value(), 0.5f);
    EXPECT_TRUE(rig.notified.empty());
    // One line for each of the three refused attempts.
    EXPECT_EQ(capture.Lines().size(), 3u);
}

TEST(Slider, ContentMayListTheValueBeforeItsRange) {
    SliderRig rig;
    const TypeInfo& type = rig.slider.Type();
    // The slider remembers the 40 as asked for and clamps it on reading: 1 while the maximum is 1,
    // and 40 once it is 100, which is 0.4 of the range. Clamping on storing would lose the 40.
    ASSERT_TRUE(type.FindField("value")->set(rig.slider, Value(40)));
    EXPECT_FLOAT_EQ(rig.slider.value(), 1.0f);  // read against the range it has now
    ASSERT_TRUE(type.FindField("maxValue")->set(rig.slider, Value(100)));
    EXPECT_FLOAT_EQ(*type.FindField("value")->get(rig.slider).Get<float>(), 40.0f);
    EXPECT_FLOAT_EQ(*type.FindField("normalizedValue")->get(rig.slider).Get<float>(), 0.4f);
    EXPECT_TRUE(rig.notified.empty());
}

TEST(Slider, SceneBindingGetsTheValueWhenItsOperationTakesOne) {
    struct Case {
        const char* op;
        ValueList args;
        const char* expected;
    };
    // An int parameter gets the value rounded, 3.6 as 4, and an operation without parameters is
    // called without it. The long decimals come from std::to_string, which writes six places.
    const Case cases[] = {
        {"TakeFloat", {}, "TakeFloat 3.600000"},
        {"TakeInt", {}, "TakeInt 4"},
        {"Hit", {}, "Hit"},
        {"TakeText", {Value("fixed")}, "TakeText fixed"},
        {"TakeFloat", {Value(0.5f)}, "TakeFloat 0.500000"},  // its own argument wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        SliderRig rig;
        std::vector<std::string> calls;
        UiTestRecorder& target = rig.s.scene.Spawn("Target").AddComponent<UiTestRecorder>();
        // Needed before the first notification, since the recorder writes through this pointer
        // without checking it.
        target.calls = &calls;
        rig.slider.maxValue = 10.0f;
        ASSERT_TRUE(rig.slider.Bind("onValueChanged", CallOn(target, c.op, c.args)));
        rig.slider.SetValue(3.6f);
        EXPECT_EQ(calls, (std::vector<std::string>{c.expected}));
        EXPECT_EQ(rig.notified, (std::vector<float>{3.6f}));
    }
}

TEST(Slider, UserDragOnlyWhilePressable) {
    SliderRig rig;
    EXPECT_TRUE(rig.slider.SetValueFromUser(0.3f));
    rig.slider.interactable = false;
    EXPECT_FALSE(rig.slider.SetValueFromUser(0.6f));
    rig.slider.interactable = true;
    // An inactive object refuses the drag even though interactable is true again; both conditions
    // must hold.
    rig.slider.gameObject().SetActive(false);
    EXPECT_FALSE(rig.slider.SetValueFromUser(0.6f));
    EXPECT_FLOAT_EQ(rig.slider.value(), 0.3f);
    EXPECT_EQ(rig.notified, (std::vector<float>{0.3f}));
}

}  // namespace
}  // namespace vk
