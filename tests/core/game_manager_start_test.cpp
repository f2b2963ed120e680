/*
 * Starts the small bank from a prepared save and checks what the start leaves behind: the cash
 * granted, the objects shown or hidden, the desks restored and the onboarding step. A test first
 * writes its keys to the store, then calls Load, and lets time pass with Wait or Frames where the
 * result comes later. The store keeps its contents from one Load to the next within a test, so a
 * second Load continues the same save. The last test brings its own door component, which counts
 * its calls and moves the onboarding on.
 */
#include <gtest/gtest.h>

#include "game_manager_fixture.h"
#include "platform/core/type_info.h"

namespace vk::testing {
namespace {

using Start = SmallBank;

TEST_F(Start, AFreshSaveGrantsTheStartCashOnceAndWithoutADoorPartStaysAtStepZero) {
    Load();
    EXPECT_FLOAT_EQ(score().TotalCoins, 100.0f);
    EXPECT_EQ(vault().Money, 100);
    // This key marks the grant as made. The second Load below finds it at 1 and leaves the cash at
    // 100 instead of raising it to 200.
    EXPECT_EQ(store.LoadInt("StartAmount"), 1);
    EXPECT_EQ(store.LoadInt("BankOpen"), 1);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);

    // AfterStart has run, but the front doors are not built yet: nothing advances them.
    Wait(0.5f);
    // The doors are tried at about 0.3 seconds, so after 0.5 the step is still 0 because no door
    // part exists, not because the wait was too short.
    EXPECT_EQ(tracker().OnBoardingNumber, 0);
    EXPECT_FLOAT_EQ(score().TotalCoins, 100.0f);
    EXPECT_EQ(vault().Money, 100);

    // A second start in the same save gives nothing more.
    Load();
    EXPECT_FLOAT_EQ(score().TotalCoins, 100.0f);
    EXPECT_EQ(vault().Money, 100);
}

TEST_F(Start, AFreshSaveShowsTheTutorialsAndPlacesThePlayer) {
    Load();
    EXPECT_TRUE(Shown("StartTutorial"));
    EXPECT_FALSE(Shown("Joystick"));
    EXPECT_TRUE(Shown("actionbtnOnboard"));
    EXPECT_TRUE(Shown("PlayerCam"));
    EXPECT_TRUE(Shown("Cleaning"));
    EXPECT_TRUE(gm().Clean);
    EXPECT_FALSE(gm().TicketM);
    EXPECT_TRUE(Shown("TokenMachine_lock"));
    const Transform& p = Obj("Player").transform();
    EXPECT_NEAR(glm::distance(p.position(), Vec3(3.0f, 0.0f, -2.0f)), 0.0f, 1e-5f);
    // The yaw goes through a quaternion and back, so it is compared with a tolerance in degrees.
    EXPECT_NEAR(QuatToEuler(p.rotation()).y, 90.0f, 1e-3f);
}

TEST_F(Start, ASavedGameRestoresItsFlagsDesksAndCounts) {
    // Only two desk keys are set. The desks without a key give the rows expected not to be
    // restored in the table below.
    for (const char* key : {"StartAmount", "Ticket", "FirstTime", "actionBTNonboard", "Clean",
                            "Unlock_W", "Unlock_LR"})
        store.StoreInt(key, 1);
    store.StoreInt("WatchCount1500", 2);
    store.StoreInt("WatchCount2500", 1);
    // 700 is neither the start cash nor a sum a repeated grant would leave: that would read 800.
    store.StoreFloat("TotalMoney", 700.0f);
    Load();

    EXPECT_FLOAT_EQ(score().TotalCoins, 700.0f) << "no second grant";
    EXPECT_TRUE(gm().TicketM);
    EXPECT_FALSE(IndicatorOn("TokenMachine"));
    EXPECT_FALSE(IndicatorOn("SignBoard"));
    EXPECT_EQ(Obj("TokenMachine").layer, GameManager::kDefaultLayer);
    EXPECT_TRUE(Shown("TokenMachine_Unlock"));
    EXPECT_FALSE(Shown("TokenMachine_lock"));
    EXPECT_FALSE(Shown("StartTutorial"));
    EXPECT_TRUE(Shown("Joystick"));
    EXPECT_FALSE(Shown("actionbtnOnboard"));
    EXPECT_FALSE(Shown("Cleaning"));
    EXPECT_FALSE(gm().Clean);

    struct Row {
        const char* tray;
        bool restored;
    };
    for (const Row& r : {Row{"WithdrawTray", true}, Row{"LoanTray", false},
                         Row{"LoanRecTray", true}, Row{"BillsTray", false}}) {
        SCOPED_TRACE(r.tray);
        const std::string tray = r.tray;
        // Comparing two truth values checks both directions: a restored tray must be on the
        // interactable layer, and any other tray must not be.
        EXPECT_EQ(Obj(tray).layer == GameManager::kInteractableLayer, r.restored);
        EXPECT_EQ(Shown(tray + "Thing1"), r.restored);
        // Thing0 stays hidden in both cases; a restored tray shows Thing1 in its place.
        EXPECT_FALSE(Shown(tray + "Thing0"));
    }
    EXPECT_EQ(gm().WatchCount1500(), 2);
    EXPECT_EQ(gm().WatchCount2500(), 1);
    EXPECT_EQ(TextOf(gm().panels.text1500), "2");
    EXPECT_EQ(TextOf(gm().panels.text2500), "1");
}

TEST_F(Start, AnOutOfRangeSavedVideoCountIsKeptInRange) {
    store.StoreInt("WatchCount1500", 9);
    store.StoreInt("WatchCount2500", -4);
    Load();
    // 9 comes back as 2 and -4 as 0, so a damaged count is moved to the nearest bound and not
    // thrown away.
    EXPECT_EQ(gm().WatchCount1500(), 2);
    EXPECT_EQ(gm().WatchCount2500(), 0);
}

TEST_F(Start, TheFirstSwipePastTheTurnHidesTheTutorialAfterADelay) {
    // The turn counts from somewhere between 92 and 94 degrees. The negative yaws matter because
    // -94 is the same rotation as 266, which a plain comparison with the limit would misjudge for
    // the small turns too.
    struct Case {
        float yaw;  // a turn the same size either way counts alike
        bool swipe;
    };
    for (const Case& c :
         {Case{80.0f, false}, Case{92.0f, false}, Case{94.0f, true}, Case{150.0f, true},
          Case{-80.0f, false}, Case{-92.0f, false}, Case{-94.0f, true}, Case{-150.0f, true}}) {
        SCOPED_TRACE(c.yaw);
        // A swipe writes FirstTime, and a start that finds it set hides the tutorial at once, so
        // each case needs an empty save.
        store.ClearAll();
        Load();
        Obj("PlayerCam").transform().SetEulerAngles(Vec3(0.0f, c.yaw, 0.0f));
        // One frame is enough for the turn to be noticed and saved; hiding the tutorial takes
        // longer.
        Frames(1);
        EXPECT_EQ(store.LoadInt("FirstTime"), c.swipe ? 1 : 0);
        EXPECT_TRUE(Shown("StartTutorial")) << "the tutorial goes only after the delay";
        Wait(1.2f);
        EXPECT_EQ(Shown("StartTutorial"), !c.swipe);
        EXPECT_EQ(Shown("Joystick"), c.swipe);
    }
}

// The front doors' operation as the interaction points will offer it under their kind name:
// at step 0 it moves the onboarding on.
struct Interactable : Component {
    VK_COMPONENT(Interactable)
  public:
    // Static, so it outlives the scene and the test can read it without finding the component. It
    // must be set back to 0 before use.
    static inline int opened = 0;
    void door() {
        ++opened;
        // The step is checked so that opening a door later in the onboarding only counts and skips
        // no step.
        if (auto* t = scene().Instance<storePurchase>(); t && t->OnBoardingNumber == 0)
            t->NextOnboarding();
    }
    // The operation is registered by name, which is how the game reaches it without knowing this
    // type.
    static void Reflect(TypeBuilder<Interactable>& t) { t.op("door", &Interactable::door); }
};

TEST_F(Start, AfterStartOpensTheFrontDoorsThroughTheirPartAtThreeTenthsOfASecond) {
    const TypeInfo& mine = TypeOf<Interactable>();
    // Two types can claim this kind name. If the registry holds another one, the count here would
    // never move, so the test steps aside.
    if (TypeRegistry::Get().Find("Interactable") != &mine)
        GTEST_SKIP() << "the real interaction points are built; their own tests cover the doors";
    Interactable::opened = 0;
    // Must be set before Load, which builds the scene the door has to be part of.
    extra = [](Scene& s) { s.CreateObject("FrontDoor").AddComponent<Interactable>(); };
    Load();
    Wait(0.25f);
    EXPECT_EQ(Interactable::opened, 0);
    EXPECT_EQ(tracker().OnBoardingNumber, 0);
    // The two waits add up to 0.35 seconds, so the checks at 0.25 and 0.35 enclose the moment of
    // opening.
    Wait(0.1f);
    EXPECT_EQ(Interactable::opened, 1);
    EXPECT_EQ(tracker().OnBoardingNumber, 1);
    EXPECT_EQ(store.LoadInt("num"), 1);
    // The 100 of the start plus 50 that arrive with the first onboarding step.
    EXPECT_FLOAT_EQ(score().TotalCoins, 150.0f);
    EXPECT_EQ(vault().Money, 150);
}

}  // namespace
}  // namespace vk::testing
