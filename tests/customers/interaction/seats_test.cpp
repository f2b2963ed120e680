// Taking a seat at a desk: what refuses it (scan, level, lock, cash in hand, a hired cashier)
// and what sitting down sets up.

#include <functional>

#include "interaction_game.h"
#include "platform/ui/button.h"

namespace vk::testing {
namespace {

// Checks both outcomes of using a desk seat. Each Refusal row names a seat, a setup that creates
// one reason to refuse, and the notice or popup expected. The parameterized test starts the game
// past onboarding, applies the setup, uses the seat and checks that the player still stands. Two
// further tests sit down for real and check what changes on screen, in the flags and in the saved
// values.
struct Refusal {
    const char* name;
    const char* seat;
    // Runs after the game has started and just before the seat is used, so it changes live state
    // and not the saved values the game starts from.
    std::function<void(InteractionGame&)> setUp;
    const char* notice;  // "" when no notice is shown
    const char* popup;   // the object shown instead, or ""
};

// GoogleTest finds this overload by argument type and prints the row's name in its output instead
// of the raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class SeatRefusals : public InteractionGame, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SeatRefusals, LeaveThePlayerStandingAndSayWhy) {
    const Refusal& r = GetParam();
    StartPastOnboarding();
    r.setUp(*this);
    point(r.seat).Interact();
    EXPECT_FALSE(gm().InSitState);
    EXPECT_EQ(Notice(), r.notice);
    if (*r.popup) {
        EXPECT_TRUE(Shown(r.popup));
    }
    EXPECT_TRUE(Shown("Joystick")) << "the player keeps walking";
    if (*r.notice) {
        // A little over two seconds, to outlast the time a notice stays up.
        game.Wait(2.1);
        EXPECT_EQ(Notice(), "") << "the refusal clears itself";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Seats, SeatRefusals,
    ::testing::Values(Refusal{"DepositBeforeTheScan", "DepositDesk/Seat", [](InteractionGame&) {},
                              "", ""},
                      Refusal{"LoanDeskBelowItsLevel", "LoanDesk/Seat",
                              [](InteractionGame& g) {
                                  g.ScanDone();
                                  // Level 2 is below the desk's 4, and the notice must carry that
                                  // 4. The scan is done first so that it cannot be the reason for
                                  // the refusal.
                                  g.SetLevel(2);
                                  g.counter("LoanDesk").UnlockAtLevel = 4;
                              },
                              "Unlock At Level 4", ""},
                      Refusal{"LoanDeskAtItsLevelButLocked", "LoanDesk/Seat",
                              [](InteractionGame& g) {
                                  g.ScanDone();
                                  // Same threshold, but level 4 now meets it exactly, so the level
                                  // no longer refuses and the lock answers with its popup.
                                  g.SetLevel(4);
                                  g.counter("LoanDesk").UnlockAtLevel = 4;
                              },
                              "", "UnlockPopup_Loan"},
                      Refusal{"DepositWithCashInHand", "DepositDesk/Seat",
                              [](InteractionGame& g) {
                                  g.ScanDone();
                                  g.holder().Money = 500;
                              },
                              "Remove Cash From Hand", ""},
                      Refusal{"AHiredDepositDeskOffersItsLimitRaise", "DepositDesk/Seat",
                              [](InteractionGame& g) {
                                  g.ScanDone();
                                  g.counter("DepositDesk").Hired = true;
                              },
                              "", "LimitIncreasePopup"},
                      Refusal{"ReceptionBelowLevelThree", "ReceptionTable/ReceptionSeat",
                              [](InteractionGame& g) { g.SetLevel(2); }, "Unlock At Level 3", ""},
                      Refusal{"CarLoanDeskBeforeTheShowroom", "CarLoanDesk/Seat",
                              [](InteractionGame&) {}, "Unlock Car Showroom", ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(InteractionGame, TheDepositSeatSeatsThePlayerAndMovesTheOnboardingOnAtStepFive) {
    // Saved before the start, so the game comes up at step five and sitting down can move it to
    // six.
    game.store().StoreInt("num", 5);
    game.store().StoreInt("StartAmount", 1);
    StartWith({{"Ticket", 1}});
    ScanDone();
    // Goes through the look ray and the action button instead of calling Interact directly, so the
    // path from looking to sitting is covered too.
    ray().AimAt(&object("DepositDesk/Seat"));
    ASSERT_TRUE(Shown("actionBTN"));
    ASSERT_TRUE(game.Press("actionBTN"));

    EXPECT_TRUE(gm().InSitState);
    EXPECT_TRUE(gm().Deposit);
    EXPECT_EQ(gm().onetimepopup, 1);
    EXPECT_EQ(gm().onetimepopup_addcash, 1);
    EXPECT_TRUE(Shown("CustomerCube_Deposit"));
    EXPECT_FALSE(Shown("Joystick"));
    EXPECT_FALSE(Shown("DOT"));
    EXPECT_FALSE(Shown("DepositPc_Arrow"));
    EXPECT_FALSE(Outlined("DepositDesk/Seat"));
    EXPECT_EQ(Saved("AgainDeal"), 1);
    EXPECT_EQ(Task(), "Deal With Customers");
    // Step 5 moves on and hides Leave: the player deals with customers first.
    EXPECT_EQ(tracker().OnBoardingNumber, 6);
    EXPECT_EQ(Saved("num"), 6);
    EXPECT_FALSE(Shown("Leave"));
    // Time passes after sitting down to show that nothing puts the player back on their feet.
    game.Wait(1.5);
    EXPECT_TRUE(gm().InSitState);
}

TEST_F(InteractionGame, AnyOtherDeskSeatLeavesThePlayerALeaveButton) {
    StartPastOnboarding({{"Unlock_W", 1}});
    ScanDone();
    SetLevel(2);
    point("WithdrawDesk/Seat").Interact();
    EXPECT_TRUE(gm().InSitState);
    EXPECT_TRUE(Shown("Leave"));
    EXPECT_TRUE(gm().Leave->interactable);
    EXPECT_FALSE(gm().Deposit) << "only the deposit seat sets the deposit flag";
    // Leaving must undo the seat: the sitting flag drops and the joystick returns.
    ASSERT_TRUE(game.Press("Leave"));
    EXPECT_FALSE(gm().InSitState);
    EXPECT_TRUE(Shown("Joystick"));
}

}  // namespace
}  // namespace vk::testing
