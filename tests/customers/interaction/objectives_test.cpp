// The objectives list: the current objective's text and arrow, completion, the saved index.

#include "customers/objectives_manager.h"
#include "interaction_game.h"
#include "support/bare_scene.h"

namespace vk::testing {
namespace {

// Checks the objectives list in two settings: in the started game, where it follows the onboarding
// step and the saved index, and in a bare two-objective scene driven by direct calls. In the game,
// most tests put values in the store before a start or restart and then compare the card's text
// with the manager's index. ObjectivesScene builds the small list by hand, so its test can
// complete objectives one by one and watch arrows and markers. The helper here needs a scene that
// already holds a manager.
ObjectivesManager& Objectives(Scene& s) {
    return *s.FindObjectOfType<ObjectivesManager>(true);
}

TEST_F(InteractionGame, TheCardAndTheTaskLineAgreeFromTheFirstStart) {
    StartWith({});
    // The front doors opened at 0.3 s: the onboarding is at "Clean The Bank".
    ASSERT_EQ(tracker().OnBoardingNumber, 1);
    EXPECT_EQ(game.Text("objectiveTXT"), "Clean The Bank");
    EXPECT_EQ(game.Text("objectiveTXT"), gm().notices.CurrentTaskText->text);
}

TEST_F(InteractionGame, TheObjectivesFollowTheOnboardingStepsAndKeepTheirPlace) {
    StartWith({});
    // Each step the onboarding reaches completes the objective worded as its task line.
    struct Case {
        int step;
        const char* card;
        int index;
    };
    // The saved index is one less than the step: step 3 gives 2, step 9 gives 8. Step 4 and steps
    // 6 to 8 are left out on purpose of the table, so the list must pass several objectives within
    // the ten frames.
    for (const Case& c :
         {Case{2, "Unlock Ticket Machine", 1}, Case{3, "Open The Bank", 2},
          Case{5, "Go To Deposit Desk", 4}, Case{9, ObjectivesManager::kAllDone, 8}}) {
        SCOPED_TRACE(c.step);
        // Where the advances would have left the tracker and its saved step.
        tracker().OnBoardingNumber = c.step;
        game.store().StoreInt("num", c.step);
        game.Frames(10);
        EXPECT_EQ(game.Text("objectiveTXT"), c.card);
        EXPECT_EQ(Saved("Objective"), c.index);
    }

    // The loop ended at step 9 with index 8. Both values go back to a matching pair, so what shows
    // after the restart can only come from the store.
    game.store().StoreInt("num", 3);
    game.store().StoreInt("Objective", 2);
    game.Restart();
    game.Frames(1);
    EXPECT_EQ(game.Text("objectiveTXT"), "Open The Bank");
    EXPECT_EQ(Objectives(scene()).GetCurruntObjective(), 2);
}

TEST_F(InteractionGame, PastTheLastObjectiveNothingMoves) {
    game.store().StoreInt("Objective", 8);
    StartPastOnboarding();
    EXPECT_EQ(game.Text("objectiveTXT"), ObjectivesManager::kAllDone);
    // One more completion must change neither the field nor the saved value; a plain increment
    // would give 9.
    Objectives(scene()).CompleteObjective();
    EXPECT_EQ(Objectives(scene()).currunttaks, 8);
    EXPECT_EQ(Saved("Objective"), 8);
}

TEST_F(InteractionGame, ADamagedNegativeIndexStartsAtTheFirstObjective) {
    game.store().StoreInt("Objective", -3);
    StartWith({{"StartAmount", 1}, {"FirstTime", 1}});
    EXPECT_EQ(Objectives(scene()).currunttaks, 0);
    EXPECT_EQ(game.Text("objectiveTXT"), "Clean The Bank");
}

// Two objectives with arrows and markers, completed by calls only.
struct ObjectivesScene {
    vk::test::BareScene bare;
    // Bound to the scene inside bare, so bare has to be declared first: members are initialized in
    // declaration order.
    Scene& s = bare.scene;
    ObjectivesManager* manager = nullptr;
    GameObject* arrows[2] = {};
    GameObject* markers[2] = {};

    ObjectivesScene() {
        TypeOf<Objective>();
        TypeOf<ObjectivesManager>();
        GameObject& root = s.CreateObject("Objectives");
        manager = &root.AddComponent<ObjectivesManager>();
        manager->objectiveTXT = &root.AddComponent<Text>();
        for (int i = 0; i < 2; ++i) {
            GameObject& o = s.CreateObject("Objective" + std::to_string(i), &root.transform());
            auto& obj = o.AddComponent<Objective>();
            obj.Obj_Detail = "Goal " + std::to_string(i);
            arrows[i] = obj.Obj_Arrow = &s.CreateObject("Arrow", &o.transform());
            markers[i] = obj.Obj_Marker = &s.CreateObject("Marker", &o.transform());
            // Only the markers start hidden by hand. Hiding the second arrow is left to the
            // manager.
            obj.Obj_Marker->SetActive(false);
            manager->AllTask.push_back(&obj);
        }
        // Waking comes after the loop, when the text and both objectives are in place for the
        // manager to show the first.
        s.Awaken(root);
        bare.Step(1);
    }
};

TEST(Objectives, OnlyTheCurrentObjectivesArrowShowsAndItsMarkerOnRequest) {
    ObjectivesScene o;
    EXPECT_EQ(o.manager->objectiveTXT->text, "Goal 0");
    EXPECT_TRUE(o.arrows[0]->activeSelf());
    EXPECT_FALSE(o.arrows[1]->activeSelf());
    o.manager->EnableMarker();
    EXPECT_TRUE(o.markers[0]->activeSelf());
    EXPECT_FALSE(o.markers[1]->activeSelf());

    o.manager->CompleteObjective();
    EXPECT_EQ(o.manager->objectiveTXT->text, "Goal 1");
    EXPECT_FALSE(o.arrows[0]->activeSelf());
    EXPECT_TRUE(o.arrows[1]->activeSelf());
    // The second of two objectives is now done, so no arrow is left to show.
    o.manager->CompleteObjective();
    EXPECT_EQ(o.manager->objectiveTXT->text, "All objectives completed!");
    EXPECT_FALSE(o.arrows[1]->activeSelf());
}

}  // namespace
}  // namespace vk::testing
