/*
 * Calls the game manager's desk actions one at a time and checks what each leaves in the store,
 * the cash, the vault, the notices and the scene objects. Each test starts from a loaded bank that
 * has run for three seconds, so the first-start grant is already paid. The onboarding step decides
 * much of the outcome: a test sets it, calls the action, then reads it again to see whether the
 * action moved it on.
 */
#include <gtest/gtest.h>

#include "game_manager_fixture.h"

namespace vk::testing {
namespace {

struct Desks : SmallBank {
    void SetUp() override {
        // The base registers the scene that Load asks for, so it has to run first.
        SmallBank::SetUp();
        Load();
        Wait(3.0f);  // cash 100 and vault 100 after the first-start grant
    }
    // The step lives both in the tracker and in the save. Both are set, so code that reads either
    // one sees the same step.
    void AtStep(int step) {
        tracker().OnBoardingNumber = step;
        store.StoreInt("num", step);
    }
};

TEST_F(Desks, BuyingTheTicketMachineAtStepTwoPaysItsPriceAndLeadsToTheSign) {
    // The balance is raised in the store and in the live score together, so the two agree before
    // the purchase.
    store.StoreFloat("TotalMoney", 150.0f);
    score().TotalCoins = 150.0f;
    AtStep(2);
    gm().Unlock_Ticket_M();

    EXPECT_TRUE(gm().TicketM);
    EXPECT_EQ(store.LoadInt("Ticket"), 1);
    // The saved total holds the price alone; the 50 paid back for the step does not lower it.
    EXPECT_EQ(store.LoadInt("UsedCash"), 100);
    // 150 - 100 for the machine + 50 for the step; the vault 100 - 100 + 50.
    EXPECT_FLOAT_EQ(score().TotalCoins, 100.0f);
    EXPECT_EQ(vault().Money, 50);
    EXPECT_EQ(tracker().OnBoardingNumber, 3);
    EXPECT_EQ(TextOf(gm().notices.CurrentTaskText), "Open The Bank");
    EXPECT_FALSE(Shown("Ticket_Panel"));
    EXPECT_FALSE(IndicatorOn("TokenMachine"));
    EXPECT_TRUE(IndicatorOn("SignBoard"));
    EXPECT_TRUE(Shown("TokenMachine_Unlock"));
    EXPECT_FALSE(Shown("TokenMachine_lock"));
    EXPECT_EQ(Obj("TokenMachine").layer, GameManager::kDefaultLayer);
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "Ticket Machine Unlocked");
    Wait(2.1f);
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "");

    // Bought once: a second press takes nothing.
    gm().Unlock_Ticket_M();
    // The balance of 100 would cover the price once more, so a second charge would show here as 0.
    EXPECT_FLOAT_EQ(score().TotalCoins, 100.0f);
    EXPECT_EQ(tracker().OnBoardingNumber, 3);
}

TEST_F(Desks, TheTicketMachineIsRefusedWhileCheckedAndOpensWithoutEnoughCash) {
    gm().Check = true;
    gm().Unlock_Ticket_M();
    EXPECT_FALSE(gm().TicketM);
    // The key itself must be missing, so even a stored 0 would fail here.
    EXPECT_FALSE(store.Contains("Ticket"));
    // The player is told why the button did nothing.
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "Clean The Bank First");
    EXPECT_TRUE(Shown("Unlock_Text_Bg"));

    gm().Check = false;
    score().Subpoint(60);  // 40 left, below the price
    AtStep(5);
    const std::string task = TextOf(gm().notices.CurrentTaskText);
    gm().Unlock_Ticket_M();
    EXPECT_TRUE(gm().TicketM);
    // With 40 in hand the machine opens and nothing is taken, so the cash does not go below zero.
    EXPECT_FLOAT_EQ(score().TotalCoins, 40.0f);
    EXPECT_EQ(tracker().OnBoardingNumber, 5) << "only step 2 advances here";
    EXPECT_EQ(TextOf(gm().notices.CurrentTaskText), task);
}

TEST_F(Desks, LeavingTheDepositDeskAtStepSixSendsThePlayerToPickCash) {
    // The seated state is set up by hand, with the button and its marker on and the joystick
    // hidden, so each check below sees a change that LeaveCounter made.
    gm().InSitState = true;
    gm().Leave->gameObject().SetActive(true);
    gm().Leave->interactable = true;
    Obj("LeaveMarker").SetActive(true);
    gm().Joystick->SetActive(false);
    AtStep(6);
    gm().LeaveCounter();

    EXPECT_FALSE(gm().InSitState);
    EXPECT_TRUE(Shown("Joystick"));
    EXPECT_TRUE(Shown("DOT"));
    EXPECT_FALSE(Shown("DoorScanner"));
    EXPECT_FALSE(Shown("Investment_counter_amount"));
    EXPECT_FALSE(gm().Leave->interactable);
    EXPECT_FALSE(Shown("LeaveMarker"));
    EXPECT_TRUE(Shown("Unlock_Text_Bg"));
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "Pick Cash");
    EXPECT_EQ(Obj("DepositTray").layer, GameManager::kInteractableLayer);
    EXPECT_EQ(tracker().OnBoardingNumber, 7);
    EXPECT_EQ(store.LoadInt("num"), 7);
    // Finishing step 6 adds 50 to the vault's 100.
    EXPECT_EQ(vault().Money, 150);
    Wait(5.0f);
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "Pick Cash") << "no timeout on this notice";

    // Any other step: the player only stands up.
    gm().InSitState = true;
    gm().LeaveCounter();
    EXPECT_FALSE(gm().InSitState);
    EXPECT_EQ(tracker().OnBoardingNumber, 7);
}

TEST_F(Desks, OnboardingHintsForTheLeaveButtonTheAtmAndTheHire) {
    gm().UnlockCashWithdraw_OnBoard();
    EXPECT_TRUE(Shown("Leave"));
    EXPECT_TRUE(gm().Leave->interactable);
    EXPECT_TRUE(Shown("LeaveMarker"));
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "Leave Counter");
    Wait(3.1f);
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "");

    // Leaving turns the button off again, so the next check shows that the ATM hint itself turned
    // it on.
    gm().LeaveCounter();
    gm().Unlock_Atm_Onboard();
    EXPECT_TRUE(gm().Leave->interactable);
    // The first hint saves this key. Once it is set, the second call leaves the button off.
    EXPECT_EQ(store.LoadInt("Atm_Unlock"), 1);
    gm().LeaveCounter();
    gm().Unlock_Atm_Onboard();
    EXPECT_FALSE(gm().Leave->interactable) << "the ATM hint comes once per saved game";

    // The panel, the arrows and the table's indicator are all off in a new bank, so this call must
    // have turned them on.
    gm().HireFirst();
    EXPECT_TRUE(Shown("HirePanel_Panel"));
    EXPECT_TRUE(Shown("GroundArrows"));
    EXPECT_TRUE(IndicatorOn("ReceptionTable"));
    EXPECT_EQ(TextOf(gm().notices.CurrentTaskText), "Hire Cashier From Reception");
}

TEST_F(Desks, OpenDoorOnlyActsOnceTheTicketMachineIsBought) {
    // The bank is built with the sign's indicator off. It is turned on here so that the first call
    // can be seen to leave it alone.
    Obj("SignBoard").GetComponent<Indicator>()->SetEnabled(true);
    gm().OpenDoor();
    EXPECT_TRUE(IndicatorOn("SignBoard"));
    gm().TicketM = true;
    gm().OpenDoor();
    EXPECT_FALSE(IndicatorOn("SignBoard"));
}

}  // namespace
}  // namespace vk::testing
