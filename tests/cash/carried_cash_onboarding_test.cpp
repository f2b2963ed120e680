// The onboarding steps that carrying cash completes: each advances on exactly the move that
// finishes it, sets up the next step's guidance, and leaves other steps alone.

#include <functional>
#include <string>

#include "carried_cash_bank.h"

namespace vk::carried {
namespace {

using CarriedOnboarding = CarriedCashBank;

// One row of the step table. The test loads `start`, lets `flags` set up the holder, aims at
// `counter`, makes `moves` picks or drops, and then compares the step, the task text and whatever
// `check` looks at.
struct StepCase {
    const char* name;
    Start start;
    std::function<void(PlayerObjectHolderManager&)> flags;
    // A pointer to member, because the table is filled before the first Load and the row's counter
    // is only looked up on the fixture once that row's bank is up.
    Counter* CarriedCashBank::*counter;
    // Applies to all the moves of the row: true calls Pick each time, false calls Drop.
    bool pick;
    int moves;      // the step may only advance on the last of these
    int stepAfter;  // the start's step when it must not advance at all
    const char* task;
    std::function<void(CarriedCashBank&)> check;
};

// Gives rows without flags something callable, since calling an empty std::function throws.
void NoFlags(PlayerObjectHolderManager&) {}
void NoCheck(CarriedCashBank&) {}

// Three rows must leave the step where it is: vault bundles picked with the counting flag down, a
// withdrawal desk filled at level 1, and a bundle dropped on the deposit desk during step 20. They
// make the same number of moves as the matching rows that advance, so only the condition under
// test differs.
TEST_F(CarriedOnboarding, EachCarryingStepAdvancesOnTheMoveThatCompletesIt) {
    using B = CarriedCashBank;
    // The move counts follow from bundles of 500. A drawer or stack of 1000 takes two moves to
    // empty, so the first leaves 500 and must not finish the step.
    const StepCase cases[] = {
        {"7: the deposit drawer emptied",
         {.step = 7, .deposit = 1000},
         NoFlags,
         &B::deposit,
         true,
         2,
         8,
         "Drop Cash At Vault",
         [](B& b) {
             // This arrow was switched off before the first move, so finding it on shows that the
             // last pick did it.
             EXPECT_TRUE(b.gm->VaultThings[0]->activeSelf());
             EXPECT_TRUE(b.vaultDoorHint->activeSelf());
             EXPECT_FALSE(b.gm->PickBtnOB->activeSelf());
             // With the drawer emptied the desk leaves the interactable layer, and the row for
             // step 8 expects it back there once the stack is in the vault.
             EXPECT_EQ(b.gm->DepositDesk->layer, GameManager::kDefaultLayer);
         }},
        {"8: everything dropped in the vault",
         {.step = 8, .carried = 1000},
         NoFlags,
         &B::vault,
         false,
         2,
         9,
         "Complete Level 2",
         [](B& b) {
             EXPECT_EQ(b.gm->DepositDesk->layer, GameManager::kInteractableLayer);
             EXPECT_TRUE(b.gm->DepositDesk->GetComponent<Indicator>()->enabled());
         }},
        {"11: the sixth vault bundle",
         {.step = 11},
         [](PlayerObjectHolderManager& h) { h.AddcashToWithDraw = true; },
         &B::vault,
         true,
         6,
         12,
         "Drop To Withdraw Desk",
         [](B& b) {
             // The row raised this flag itself, so finding it down shows that the sixth pick
             // cleared it. CashAdded goes up in the same move, and the rows for step 12 start with
             // that flag raised.
             EXPECT_FALSE(b.holder->AddcashToWithDraw);
             EXPECT_TRUE(b.holder->CashAdded);
             EXPECT_EQ(b.holder->a, 0);
             EXPECT_EQ(b.gm->notices.Unlock_Text->text, "Drop To Withdraw Desk");
             EXPECT_EQ(b.gm->WithdrawTray->layer, GameManager::kInteractableLayer);
         }},
        {"11: vault bundles that are not being counted",
         {.step = 11},
         [](PlayerObjectHolderManager& h) { h.AddcashToWithDraw = false; },
         &B::vault,
         true,
         6,
         11,
         "Pick 6 Bundles From Vault",
         [](B& b) { EXPECT_EQ(b.holder->a, 6); }},
        {"12: the last bundle on the withdrawal desk",
         {.step = 12, .level = 2, .carried = 1000},
         [](PlayerObjectHolderManager& h) { h.CashAdded = true; },
         &B::withdraw,
         false,
         2,
         13,
         "Complete Level 2",
         [](B& b) {
             EXPECT_FALSE(b.holder->CashAdded);
             EXPECT_EQ(b.gm->notices.Unlock_Text->text, "Deal The Customer");
             // The text is already the next instruction while its background is off, so the
             // wording alone does not show that a notice is on screen.
             EXPECT_FALSE(b.gm->notices.Unlock_Text_Bg->activeSelf());
         }},
        // A player who reached level 3 with the bundles still in hand finishes the step all the
        // same, or the onboarding would wait for a level already passed.
        {"12: also past level 2",
         {.step = 12, .level = 3, .carried = 1000},
         [](PlayerObjectHolderManager& h) { h.CashAdded = true; },
         &B::withdraw,
         false,
         2,
         13,
         "Complete Level 2",
         [](B& b) { EXPECT_FALSE(b.holder->CashAdded); }},
        {"12: not before level 2",
         {.step = 12, .level = 1, .carried = 1000},
         [](PlayerObjectHolderManager& h) { h.CashAdded = true; },
         &B::withdraw,
         false,
         2,
         12,
         "Drop Cash On Withdraw Desk",
         [](B& b) { EXPECT_TRUE(b.holder->CashAdded); }},
        {"14: the third vault bundle for the ATM",
         {.step = 14},
         [](PlayerObjectHolderManager& h) { h.PickCashForAtm = true; },
         &B::vault,
         true,
         3,
         15,
         "Fill Cash In Atm",
         [](B& b) {
             EXPECT_FALSE(b.holder->PickCashForAtm);
             EXPECT_EQ(b.holder->a, 0);
             EXPECT_EQ(b.gm->notices.Unlock_Text->text, "Fill Cash In Atm");
         }},
        {"19: a bundle from the cash table",
         {.step = 19, .table = 2000},
         [](PlayerObjectHolderManager& h) { h.PickGenerated = true; },
         &B::table,
         true,
         1,
         20,
         "DropCashtoVault",
         [](B& b) {
             EXPECT_FALSE(b.holder->PickGenerated);
             EXPECT_FALSE(b.tracker->CashPickTableArrow->activeSelf());
         }},
        {"20: a bundle into the vault",
         {.step = 20, .carried = 1000},
         NoFlags,
         &B::vault,
         false,
         1,
         21,
         "Deal With Customers",
         [](B& b) { EXPECT_FALSE(b.gm->VaultThings[0]->activeSelf()); }},
        {"20: a bundle elsewhere",
         {.step = 20, .carried = 1000},
         NoFlags,
         &B::deposit,
         false,
         1,
         20,
         "Drop Cash To vault",
         NoCheck},
    };

    // Load comes first in each round because the flags are written into the holder, and the view
    // is aimed at a counter, of the bank it sets up.
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.start);
        // Only step 20 starts with the vault arrow on. Its row checks that the drop turns it off,
        // while step 7 checks that it comes on, so each starts from the opposite state.
        gm->VaultThings[0]->SetActive(c.start.step == 20);
        c.flags(*holder);
        LookAt(this->*c.counter);
        for (int i = 1; i <= c.moves; ++i) {
            c.pick ? holder->Pick() : holder->Drop();
            if (i < c.moves) {
                // Catches a step that advances too early. With six moves, picks 1 to 5 must still
                // show step 11 and only the sixth may show 12; a row of one move never gets here.
                // A failed ASSERT ends the whole test, so later rows do not run.
                ASSERT_EQ(tracker->OnBoardingNumber, c.start.step) << "move " << i;
            }
        }
        EXPECT_EQ(tracker->OnBoardingNumber, c.stepAfter);
        EXPECT_EQ(Task(), c.task);
        c.check(*this);
    }
}

}  // namespace
}  // namespace vk::carried
