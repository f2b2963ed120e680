// The loading panel: its three phases, the percentage text, the action at the end, and a
// newer panel taking the place of an older one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "rewards/ad_load.h"
#include "support/bare_scene.h"

namespace vk::day_test {
namespace {

// Runs the loading panel on a bare scene in stepped time and checks what its canvas, text and
// progress show at chosen moments. MakePanel builds the small hierarchy that the panel works on,
// then a test calls ShowPanel and steps the scene through the wait, the fill and the second wait.
// The pointers canvas and text follow the latest MakePanel call, so after a second call they no
// longer refer to the first panel's objects.
struct LoadingPanel : ::testing::Test {
    test::BareScene bare;
    GameObject* canvas = nullptr;
    Text* text = nullptr;

    AdLoad& MakePanel(const std::string& name = "Panel") {
        GameObject& root = bare.scene.CreateObject(name);
        AdLoad& panel = root.AddComponent<AdLoad>();
        canvas = &bare.scene.CreateObject("Canvas", &root.transform());
        text = &bare.scene.CreateObject("Percent", &canvas->transform()).AddComponent<Text>();
        panel.loadingCanvas = canvas;
        panel.loadingText = text;
        // The panel wakes only after its canvas and text are set, so anything it does on waking
        // finds both in place.
        bare.scene.Awaken(root);
        return panel;
    }
};

TEST(LoadingPercentText, RoundsToTheNearestWholePercentHalvesToEven) {
    struct Case {
        float progress;
        const char* text;
    };
    // 0.125, 0.375 and 0.625 are exact in binary, so 12.5, 37.5 and 62.5 are true ties and go to
    // the even 12, 38 and 62. Values outside 0 to 1 are clamped: 1.7 gives 100% and -0.2 gives 0%.
    const Case cases[] = {{0.0f, "0%"},    {0.004f, "0%"}, {0.125f, "12%"},  {0.375f, "38%"},
                          {0.625f, "62%"}, {0.5f, "50%"},  {0.996f, "100%"}, {1.0f, "100%"},
                          {1.7f, "100%"},  {-0.2f, "0%"}};
    for (const Case& c : cases) EXPECT_EQ(LoadingPercentText(c.progress), c.text) << c.progress;
}

TEST_F(LoadingPanel, WaitsFillsWaitsThenRunsTheActionAndHides) {
    AdLoad& panel = MakePanel();
    bare.Step(1);
    EXPECT_FALSE(canvas->activeSelf()) << "hidden when created";

    int done = 0;
    panel.ShowPanel([&] { ++done; }, false);
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_EQ(text->text, "0 %");
    EXPECT_FLOAT_EQ(panel.progress, 0.0f);

    bare.StepSeconds(0.9f);  // before the fill
    // The starting text has a space, which LoadingPercentText never writes for 0, so this also
    // shows that the fill has not begun.
    EXPECT_EQ(text->text, "0 %");
    bare.StepSeconds(0.6f);  // half way through the fill
    // 1.5 seconds have passed: one of waiting and half of the one-second fill. The tolerance
    // leaves room for time moving in whole frames.
    EXPECT_NEAR(panel.progress, 0.5f, 0.03f);
    EXPECT_EQ(text->text, LoadingPercentText(panel.progress));
    bare.StepSeconds(0.6f);  // after the fill
    EXPECT_FLOAT_EQ(panel.progress, 1.0f);
    EXPECT_EQ(text->text, "100%");
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(canvas->activeSelf());

    bare.StepSeconds(0.95f);  // three seconds in all
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FALSE(panel.IsShowing());
    // Another full round's worth of time would expose an action that runs twice.
    bare.StepSeconds(3.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(LoadingPanel, ASceneShiftLeavesTheCanvasUpAndTheTimesComeFromTheScene) {
    AdLoad& panel = MakePanel();
    panel.timeBeforeLoad = 0.5f;
    panel.LoadingTime = 0.0f;  // no fill at all: straight to 100 %
    panel.timeafterLoad = 0.5f;
    bool done = false;
    panel.ShowPanel([&] { done = true; }, true);
    // 0.6 seconds is past the first wait of 0.5, and a fill of no length ends at once. The action
    // is due at 1.0, which the next step passes at 1.1.
    bare.StepSeconds(0.6f);
    EXPECT_EQ(text->text, "100%");
    EXPECT_FALSE(done);
    bare.StepSeconds(0.5f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(canvas->activeSelf());
}

TEST_F(LoadingPanel, ASecondRequestStartsOverAndEveryActionRunsOnce) {
    AdLoad& panel = MakePanel();
    std::vector<int> order;
    panel.ShowPanel([&] { order.push_back(1); }, false);
    bare.StepSeconds(2.0f);
    panel.ShowPanel([&] { order.push_back(2); }, false);
    EXPECT_EQ(text->text, "0 %");
    // Four seconds after the first request its own round would be over, so an empty list shows
    // that the second request cancelled that timing but kept the action.
    bare.StepSeconds(2.0f);
    EXPECT_TRUE(order.empty()) << "the fill started over";
    bare.StepSeconds(1.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(canvas->activeSelf());

    // An action that asks for the panel again gets a whole new round.
    order.clear();
    // The inner request comes before 3 is recorded. If it ran its action at once the order would
    // be 4, 3, and if the ending round still hid the canvas the new round would run unseen.
    panel.ShowPanel(
        [&] {
            panel.ShowPanel([&] { order.push_back(4); }, false);
            order.push_back(3);
        },
        false);
    bare.StepSeconds(3.1f);
    EXPECT_EQ(order, (std::vector<int>{3}));
    EXPECT_TRUE(canvas->activeSelf());
    bare.StepSeconds(3.1f);
    EXPECT_EQ(order, (std::vector<int>{3, 4}));
    EXPECT_FALSE(canvas->activeSelf());
}

TEST_F(LoadingPanel, ANewerPanelReplacesTheOlderOne) {
    MakePanel("Older");
    AdLoad& newer = MakePanel("Newer");
    // The newer panel is the instance as soon as it wakes, while the older object is looked for
    // only after a frame has run.
    EXPECT_EQ(bare.scene.Instance<AdLoad>(), &newer);
    bare.Step(1);
    EXPECT_EQ(bare.scene.Find("Older"), nullptr);
    EXPECT_NE(bare.scene.Find("Newer"), nullptr);
}

}  // namespace
}  // namespace vk::day_test
