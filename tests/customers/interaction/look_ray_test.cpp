// The look ray: what the camera faces within reach is highlighted, turns the crosshair green
// and binds the action button; a desk's cash tray offers the pick, drop and refill buttons.

#include "interaction_game.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"

namespace vk::testing {
namespace {

// Gives the tests a second way to look. AimAt names its target outright, while LookFrom places the
// real camera, so reach and direction are put to the test too.
class LookRay : public InteractionGame {
  protected:
    // The player's camera at `at`, facing `yaw` degrees (0 = north), and one look along it.
    GameObject* LookFrom(Vec3 at, float yaw = 0.0f) {
        GameObject* cam = ray().playerCamera;
        cam->transform().SetPosition(at);
        cam->transform().SetEulerAngles(Vec3(0.0f, yaw, 0.0f));
        // Looks at once, without running a frame, so nothing else can move the camera between
        // placing it and the look.
        return ray().LookNow();
    }
};

TEST_F(LookRay, HighlightsWhatItFacesWithinReachAndLetsGoOfItAfter) {
    StartPastOnboarding();
    // The ticket machine's front is 2 m ahead.
    EXPECT_EQ(LookFrom({-3.5f, 1.2f, -13.0f}), &object("TokenMachine"));
    EXPECT_EQ(ray().currentItem, &object("TokenMachine"));
    EXPECT_TRUE(Outlined("TokenMachine"));
    EXPECT_TRUE(DotGreen());
    EXPECT_TRUE(Shown("actionBTN"));

    // Six metres is beyond the reach of five.
    EXPECT_EQ(LookFrom({-3.5f, 1.2f, -17.0f}), nullptr);
    // This camera stands 4 m further back than the one before, 2 + 4 = 6 m from the machine's
    // front.
    EXPECT_EQ(ray().currentItem, nullptr);
    EXPECT_FALSE(Outlined("TokenMachine"));
    EXPECT_TRUE(DotWhite());
    EXPECT_FALSE(Shown("actionBTN"));

    // Facing away from it finds nothing either.
    EXPECT_EQ(LookFrom({-3.5f, 1.2f, -13.0f}, 180.0f), nullptr);
}

// The desk is lit while currentItem stays null, so clearing the highlight must not depend on there
// being a current item.
TEST_F(LookRay, ADeskBodyLitWithoutAnItemGoesDarkWhenTheRayLeavesIt) {
    StartPastOnboarding();
    // The deposit desk's front, seen from the customers' side: a highlight, but nothing to use.
    EXPECT_EQ(LookFrom({-3.5f, 0.6f, 2.0f}), &object("DepositDesk"));
    EXPECT_TRUE(Outlined("DepositDesk"));
    EXPECT_TRUE(DotGreen());
    EXPECT_EQ(ray().currentItem, nullptr);
    EXPECT_FALSE(Shown("actionBTN"));

    EXPECT_EQ(LookFrom({-3.5f, 0.6f, 2.0f}, 180.0f), nullptr);
    EXPECT_FALSE(Outlined("DepositDesk")) << "no highlight stays behind";
    EXPECT_TRUE(DotWhite()) << "the crosshair turns white again";
}

TEST_F(LookRay, TheActionButtonRunsThePointLookedAtAndFirstUseClearsItsHint) {
    StartPastOnboarding();
    EXPECT_TRUE(Shown("actionbtnOnboard"));
    // The press needs this aim first, since the look is what shows the button and binds it to a
    // point.
    ASSERT_EQ(ray().AimAt(&object("TokenMachine")), &object("TokenMachine"));
    ASSERT_TRUE(game.Press("actionBTN"));
    EXPECT_TRUE(Shown("Ticket_Panel")) << "the machine offers itself for sale";
    EXPECT_FALSE(Shown("actionBTN")) << "the ticket machine's task hides the button";
    EXPECT_EQ(Saved("actionBTNonboard"), 1);
    EXPECT_FALSE(Shown("actionbtnOnboard"));

    // The button is bound to the newest point only.
    ASSERT_EQ(ray().AimAt(&object("SignPanel")), &object("SignPanel"));
    ASSERT_TRUE(game.Press("actionBTN"));
    EXPECT_EQ(Notice(), "") << "the sign does nothing before the ticket machine is bought";
    EXPECT_FALSE(Shown("actionBTN"));
}

TEST_F(LookRay, AnAimHoldsUntilTheCameraTurns) {
    StartPastOnboarding();
    ASSERT_EQ(ray().AimAt(&object("TokenMachine")), &object("TokenMachine"));
    game.Frames(10);
    EXPECT_EQ(ray().currentItem, &object("TokenMachine"));
    // The axis is held for two frames and then returned to zero, so the turn ends the aim and does
    // not go on during the checks.
    game.engine().input().SetAxis("Mouse X", 1.0f);
    game.Frames(2);
    game.engine().input().SetAxis("Mouse X", 0.0f);
    game.Frames(1);
    EXPECT_EQ(ray().aimTarget(), nullptr);
    EXPECT_NE(ray().currentItem, &object("TokenMachine"));
    // An object off the look ray's layer cannot be aimed at.
    EXPECT_EQ(ray().AimAt(&object("Floor")), nullptr);
}

// One row of the tray rules: the cash in hand, its limit and the drawer's content go in, and the
// last three flags are the buttons expected to show. The desk's unlocked state matters to the
// refill alone.
struct TrayCase {
    const char* name;
    const char* desk;
    bool unlocked;
    int carried;
    int carryLimit;
    int drawer;
    bool pick;
    bool drop;
    bool refill;
};

// Found by GoogleTest through the argument's namespace; a failure then prints the case's name
// instead of the struct's raw bytes.
void PrintTo(const TrayCase& c, std::ostream* os) {
    *os << c.name;
}

class CashTrayButtons : public LookRay, public ::testing::WithParamInterface<TrayCase> {};

// The amounts are set after the start, so that loading cannot overwrite them, and before the aim,
// since the look decides which buttons show.
TEST_P(CashTrayButtons, FollowTheCarriedCashAndTheDrawer) {
    const TrayCase& c = GetParam();
    StartPastOnboarding({{"Unlock_W", c.unlocked ? 1 : 0}});
    holder().Money = c.carried;
    holder().MoneyLimit = c.carryLimit;
    counter(c.desk).Money = c.drawer;
    GameObject& tray = object(std::string(c.desk) + "/CashTray");
    ASSERT_EQ(ray().AimAt(&tray), &tray);
    EXPECT_EQ(ray().currentItem, &tray);
    EXPECT_EQ(Shown("DepositPick"), c.pick);
    EXPECT_EQ(Shown("DepositDrop"), c.drop);
    EXPECT_EQ(Shown("b_Counter_Cash_Refill"), c.refill);
    EXPECT_FALSE(Shown("actionBTN")) << "a tray is no interaction point";
    EXPECT_TRUE(Outlined(std::string(c.desk) + "/CashTray"));
}

// The rows turn on a bundle of 500. Picking takes a bundle in the drawer and room for one in hand:
// 500 carried of 1000 has room, but a drawer of 300 has no bundle. Dropping takes a bundle in
// hand. The refill shows at an unlocked withdrawal desk with a thin drawer, and only while less
// than a bundle is carried: 200 in hand offers it, 500 offers the drop instead.
INSTANTIATE_TEST_SUITE_P(
    Rules, CashTrayButtons,
    ::testing::Values(TrayCase{"EmptyHandedAtAFullerDrawerOnlyPicks", "DepositDesk", true, 0, 12000,
                               600, true, false, false},
                      TrayCase{"EmptyHandedAtExactlyOneBundlePicks", "DepositDesk", true, 0, 12000,
                               500, true, false, false},
                      TrayCase{"HalfFullHandsAtAThinDrawerOnlyDrop", "DepositDesk", true, 500, 1000,
                               300, false, true, false},
                      TrayCase{"FullHandsOnlyDrop", "DepositDesk", true, 1000, 1000, 2000, false,
                               true, false},
                      TrayCase{"SomeCashAtAFullDrawerPicksAndDrops", "DepositDesk", true, 500,
                               12000, 1000, true, true, false},
                      TrayCase{"LessThanABundleOffersNothing", "DepositDesk", true, 200, 12000, 300,
                               false, false, false},
                      TrayCase{"AThinWithdrawalDrawerOffersTheRefill", "WithdrawDesk", true, 200,
                               12000, 300, false, false, true},
                      TrayCase{"ABundleInHandIsTheRefillInstead", "WithdrawDesk", true, 500, 12000,
                               300, false, true, false},
                      TrayCase{"ALockedWithdrawalDeskOffersNoRefill", "WithdrawDesk", false, 200,
                               12000, 300, false, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LookRay, TheRefillButtonRefillsTheDeskLookedAt) {
    StartPastOnboarding({{"Unlock_W", 1}, {"Unlock_L", 1}});
    counter("WithdrawDesk").Money = 300;
    counter("LoanDesk").Money = 100;
    // The loan desk is aimed at first on purpose: if its binding stayed on the shared button, the
    // press would refill that desk as well.
    ASSERT_NE(ray().AimAt(&object("LoanDesk/CashTray")), nullptr);
    ASSERT_NE(ray().AimAt(&object("WithdrawDesk/CashTray")), nullptr);
    ASSERT_TRUE(Shown("b_Counter_Cash_Refill"));
    ASSERT_TRUE(game.Press("b_Counter_Cash_Refill"));
    game.Wait(0.5);
    // The refill goes up to the desk's own limit, whatever the drawer held before.
    EXPECT_EQ(counter("WithdrawDesk").Money, counter("WithdrawDesk").MoneyLimit);
    EXPECT_EQ(counter("LoanDesk").Money, 100) << "the desk looked at before is not refilled";
}

// The pick button is pressed and never let go, so pickpressed can only turn false because the look
// left the tray. Without that release, the hold would outlast the hidden button.
TEST_F(LookRay, LookingAwayHidesTheTrayButtonsAndReleasesAHold) {
    StartPastOnboarding();
    counter("DepositDesk").Money = 1500;
    ASSERT_NE(ray().AimAt(&object("DepositDesk/CashTray")), nullptr);
    ASSERT_TRUE(game.Down("DepositPick"));
    EXPECT_TRUE(holder().pickpressed);
    // Drops the aim first, so the next look goes by where the camera faces.
    ray().ClearAim();
    EXPECT_EQ(LookFrom({0.0f, 1.6f, -20.0f}, 180.0f), nullptr);
    EXPECT_FALSE(Shown("DepositPick"));
    EXPECT_FALSE(Shown("DepositDrop"));
    EXPECT_FALSE(holder().pickpressed);
}

}  // namespace
}  // namespace vk::testing
