/*
 * Starts the game from a saved onboarding step and checks that the player gets that step's
 * guidance back: the task line, arrows, indicators, interactable objects, carried flags and
 * notices. The step travels through the store: StartAt writes it under "num", starts the game and
 * runs one frame, and the tests then read the scene. The same TestGame is started again for each
 * step, so the store is cleared in between, or progress saved by one start would leak into the
 * next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash/atm.h"
#include "cash/player_object_holder_manager.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/onboarding_guidance.h"
#include "core/store_purchase.h"
#include "core/task_arrows.h"
#include "platform/core/first_part.h"
#include "platform/core/scene.h"
#include "platform/media/look.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace vk::testing {
namespace {

// The real bank started at one onboarding step, looked at before the front doors open.
struct OnboardingRestore : ::testing::Test {
    // Built without starting, because the saved step has to be in the store before the game reads
    // it.
    TestGame game{TestGame::StartLater()};

    // Adds its keys without clearing the store, so a test can save more beforehand, such as
    // CurrentLevel. A test that starts twice clears the store itself.
    void StartAt(int step) {
        game.store().StoreInt("num", step);
        game.store().StoreInt("StartAmount", 1);
        game.store().StoreInt("FirstTime", 1);
        game.Start();
        game.Frames(1);
    }
    Scene& scene() { return game.scene(); }
    // Dereferenced without a check, as is tracker(), so both may be used only after StartAt.
    GameManager& gm() { return *scene().Instance<GameManager>(); }
    storePurchase& tracker() { return *scene().Instance<storePurchase>(); }
    // The placeholder makes a missing text show up as a readable mismatch instead of a crash.
    std::string Task() {
        return gm().notices.CurrentTaskText ? gm().notices.CurrentTaskText->text : "<none>";
    }
    // Takes a pointer to member, so the tables below can list arrows as plain data. An arrow that
    // cannot be found counts as not shown.
    bool ArrowShown(GameObject* TaskArrows::*which) {
        GameObject* o = TaskArrow(scene(), which);
        return o && o->activeSelf();
    }
    // The component must be present and enabled; an object that merely carries a disabled one is
    // not indicated.
    static bool IndicatorOn(GameObject* o) {
        auto* i = o ? o->GetComponent<Indicator>() : nullptr;
        return i && i->enabled();
    }
    bool Carried(bool PlayerObjectHolderManager::*flag) {
        auto* holder = FirstPart<PlayerObjectHolderManager>(scene());
        return holder && holder->*flag;
    }
};

// Passes null on when there is no object or no child, which IndicatorOn then reports as off.
GameObject* FirstChild(GameObject* o) {
    Transform* c = o ? o->transform().GetChild(0) : nullptr;
    return c ? &c->gameObject() : nullptr;
}

TEST(OnboardingRows, OneRowPerStepInAscendingOrderAndOneForEveryStepPastTheLast) {
    const auto rows = OnboardingGuidanceRows();
    ASSERT_EQ(rows.size(), 22u);
    // Row i must describe step i, from 0 to 21, with no gaps or repeats.
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].step, static_cast<int>(i));
}

TEST_F(OnboardingRestore, EveryStartAtAStepRestoresItsTaskLine) {
    struct Case {
        int step;
        const char* task;
    };
    const std::vector<Case> cases = {
        {0, "Go To The Bank"},
        {1, "Clean The Bank"},
        {2, "Unlock Ticket Machine"},
        {3, "Open The Bank"},
        {4, "Go To Employee Area"},
        {5, "Go To Deposit Desk"},
        {6, "Deal With Customers"},
        {7, "Pick Up Cash"},
        {8, "Drop Cash At Vault"},
        {9, "Complete Level 1"},
        {10, "Unlock WithDraw Desk"},
        {11, "Pick 6 Bundles From Vault"},
        {12, "Drop Cash On Withdraw Desk"},
        {13, "Complete Level 2"},
        {14, "Pick Cash Bundles From Vault"},
        {15, "Fill Cash In Atm"},
        {16, "Deal With Customers"},
        {17, "Hire Cashier For Deposit"},
        {18, "Purchase 1 Goldbar From Vault"},
        {19, "Pick Cash And Drop TO Vault"},
        {20, "Drop Cash To vault"},
        {21, "Deal With Customers"},
        {40, "Deal With Customers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        game.store().ClearAll();
        StartAt(c.step);
        EXPECT_EQ(Task(), c.task);
        // The saved number is kept as it is. Step 40 shows the line of the last row, 21, but the
        // tracker still says 40.
        EXPECT_EQ(tracker().OnBoardingNumber, c.step);
    }
}

TEST_F(OnboardingRestore, EveryStartAtAStepRestoresItsArrowsIndicatorsAndFlags) {
    // What one step must bring back. An empty list means that nothing is checked for that kind,
    // not that the step has none.
    struct Case {
        int step;
        std::vector<GameObject * TaskArrows::*> arrowsShown;
        // Mostly arrows that neighbouring steps use: step 3 shows the sign board arrow and must
        // not show the ticket machine's from step 2.
        std::vector<GameObject * TaskArrows::*> arrowsHidden;
        // These objects need an enabled indicator and the tag "Target" as well.
        std::vector<GameObject * GameManager::*> indicated;
        // These objects must be on the interactable layer. That is separate from being indicated:
        // the deposit tray at step 7 is interactable without being a goal, while the deposit desk
        // at step 9 is both.
        std::vector<GameObject * GameManager::*> interactable;
        std::vector<bool PlayerObjectHolderManager::*> carriedFlags;
    };
    using G = GameManager;
    using A = TaskArrows;
    using P = PlayerObjectHolderManager;
    const std::vector<Case> cases = {
        {0, {}, {&A::TokenM_Arrow}, {}, {}, {}},
        {1, {}, {&A::TokenM_Arrow, &A::SignBoard_Arrow}, {}, {}, {}},
        {2, {&A::TokenM_Arrow}, {&A::SignBoard_Arrow}, {&G::TokenMachine}, {}, {}},
        {3, {&A::SignBoard_Arrow}, {&A::TokenM_Arrow}, {&G::SignBoard}, {}, {}},
        {4, {&A::Scanner_Arrow}, {&A::SignBoard_Arrow}, {&G::Scanner}, {}, {}},
        {5, {&A::DepositPc_Arrow}, {&A::Scanner_Arrow}, {&G::DepositDesk}, {}, {}},
        {6, {&A::DepositPc_Arrow}, {&A::D_Cash_Arrow}, {&G::DepositDesk}, {}, {}},
        {7,
         {&A::D_Cash_Arrow, &A::D_Cash_Target},
         {&A::DepositPc_Arrow},
         {},
         {&G::DepositTray},
         {}},
        {8, {}, {&A::D_Cash_Arrow, &A::D_Cash_Target}, {}, {}, {}},
        {9, {&A::DepositPc_Arrow}, {}, {&G::DepositDesk}, {&G::DepositDesk}, {}},
        {10, {&A::WithdrawPc_Arrow}, {}, {&G::WithdrawDesk}, {}, {}},
        {11, {}, {&A::WithdrawPc_Arrow}, {}, {}, {&P::AddcashToWithDraw}},
        {12, {&A::WithdrawCube_Onboard}, {}, {}, {&G::WithdrawTray}, {&P::CashAdded}},
        {13, {}, {&A::WithdrawCube_Onboard}, {}, {}, {}},
        {14, {}, {}, {}, {&G::Atm_Machine}, {&P::PickCashForAtm}},
        {15, {}, {}, {&G::Atm_Machine}, {&G::WithdrawTray}, {}},
        {16, {}, {&A::ReceptionPc_Arrow}, {}, {}, {}},
        {17, {&A::ReceptionPc_Arrow}, {}, {&G::ReceptionTable}, {}, {}},
        {18, {}, {&A::ReceptionPc_Arrow}, {}, {}, {}},
        {19, {}, {}, {}, {}, {&P::PickGenerated}},
        {20, {}, {&A::ReceptionPc_Arrow}, {}, {}, {}},
        {21, {}, {&A::TokenM_Arrow, &A::DepositPc_Arrow, &A::ReceptionPc_Arrow}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        game.store().ClearAll();
        StartAt(c.step);
        for (std::size_t i = 0; i < c.arrowsShown.size(); ++i)
            EXPECT_TRUE(ArrowShown(c.arrowsShown[i])) << "shown arrow " << i;
        for (std::size_t i = 0; i < c.arrowsHidden.size(); ++i)
            EXPECT_FALSE(ArrowShown(c.arrowsHidden[i])) << "hidden arrow " << i;
        for (auto f : c.indicated) {
            // Stops the test on a missing object, since the checks after it and their messages
            // dereference it.
            ASSERT_NE(gm().*f, nullptr);
            EXPECT_TRUE(IndicatorOn(gm().*f)) << (gm().*f)->name;
            EXPECT_EQ((gm().*f)->tag, "Target") << (gm().*f)->name;
        }
        for (auto f : c.interactable) {
            ASSERT_NE(gm().*f, nullptr);
            EXPECT_EQ((gm().*f)->layer, GameManager::kInteractableLayer) << (gm().*f)->name;
        }
        for (std::size_t i = 0; i < c.carriedFlags.size(); ++i)
            EXPECT_TRUE(Carried(c.carriedFlags[i])) << "carried flag " << i;
    }
}

TEST_F(OnboardingRestore, StepsThatPointAtTheVaultTheFrontDoorOrTheCashTableShowThem) {
    StartAt(0);
    // The front door's indicator sits on the first child of the door object, not on the door
    // itself.
    EXPECT_TRUE(IndicatorOn(FirstChild(tracker().StoreDoor2)));

    // The steps whose task sends the player to the vault; each must have the first of the vault
    // things showing.
    for (int step : {8, 11, 14, 20}) {
        SCOPED_TRACE("step " + std::to_string(step));
        game.store().ClearAll();
        StartAt(step);
        ASSERT_FALSE(gm().VaultThings.empty());
        EXPECT_TRUE(gm().VaultThings[0]->activeSelf());
    }

    game.store().ClearAll();
    StartAt(8);
    // The marker is the vault door's second child, so the order of the children in the scene
    // matters here.
    Transform* marker = tracker().VaultDoor1->transform().GetChild(1);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->gameObject().activeSelf());
    EXPECT_FALSE(gm().PickBtnOB->activeSelf());

    game.store().ClearAll();
    StartAt(19);
    EXPECT_TRUE(IndicatorOn(tracker().CashPickTable));
    EXPECT_TRUE(tracker().CashPickTableArrow->activeSelf());
}

TEST_F(OnboardingRestore, TheAtmAndTheGoldBarStationRestoreTheirShare) {
    // Step 14 sends the player to the vault for the ATM: the machine is open for its bundles.
    StartAt(14);
    auto* atm = FirstPart<Atm>(scene());
    ASSERT_NE(atm, nullptr);
    // No level was saved, so it is the step alone that opens the machine. The start at step 13
    // below writes the same keys and leaves it locked.
    EXPECT_FALSE(atm->Islocked());
    auto* hands = FirstPart<PlayerObjectHolderManager>(scene());
    ASSERT_NE(hands, nullptr);
    EXPECT_EQ(hands->a, 0);

    // Below step 14 the machine stays as the level left it.
    game.store().ClearAll();
    StartAt(13);
    ASSERT_NE(FirstPart<Atm>(scene()), nullptr);
    EXPECT_TRUE(FirstPart<Atm>(scene())->Islocked());

    // Step 18: the hidden station shows itself as the goal with its own task line.
    game.store().ClearAll();
    StartAt(18);
    GameObject* station = tracker().GoldCheckpoint;
    ASSERT_NE(station, nullptr);
    // The station must be active, indicated and tagged all at once. At step 19 it stays active but
    // loses the indicator, so having passed the step is told apart from being on it.
    EXPECT_TRUE(station->activeSelf());
    EXPECT_TRUE(IndicatorOn(station));
    EXPECT_EQ(station->tag, "Target");
    EXPECT_EQ(Task(), "Purchase 1 Goldbar From Vault");

    // One step later the station is simply there, no longer the goal.
    game.store().ClearAll();
    StartAt(19);
    EXPECT_TRUE(tracker().GoldCheckpoint->activeSelf());
    EXPECT_FALSE(IndicatorOn(tracker().GoldCheckpoint));
}

TEST_F(OnboardingRestore, NoticesOfTheStepsThatKeepOne) {
    // The two steps differ in the background: step 15 shows its notice on it, while step 13 sets
    // the text but leaves the background hidden.
    StartAt(15);
    EXPECT_EQ(gm().notices.Unlock_Text->text, "Fill Cash In Atm");
    EXPECT_TRUE(gm().notices.Unlock_Text_Bg->activeSelf());

    game.store().ClearAll();
    StartAt(13);
    EXPECT_EQ(gm().notices.Unlock_Text->text, "Deal The Customer");
    EXPECT_FALSE(gm().notices.Unlock_Text_Bg->activeSelf());
}

TEST_F(OnboardingRestore, StepNinePastLevelOneLeavesTheTaskLineToTheLevelBar) {
    // Saved before StartAt, which does not clear it. Without it, step 9 shows "Complete Level 1".
    game.store().StoreInt("CurrentLevel", 2);
    StartAt(9);
    // Both wordings are ruled out: the step's fixed line, and the same line with the saved level
    // put in.
    EXPECT_NE(Task(), "Complete Level 1");
    EXPECT_NE(Task(), "Complete Level 2");
}

TEST_F(OnboardingRestore, AStartAtStepTwoSellsTheTicketMachine) {
    StartAt(2);
    EXPECT_EQ(Task(), "Unlock Ticket Machine");
    EXPECT_FALSE(gm().TicketM);
    EXPECT_FALSE(gm().Check);
    // Called directly, and everything must be done when it returns, as no frame is run: the
    // machine is owned, the purchase is saved, and the onboarding has moved from step 2 to 3 with
    // the new task line.
    gm().Unlock_Ticket_M();
    EXPECT_TRUE(gm().TicketM);
    EXPECT_EQ(game.store().LoadInt("Ticket"), 1);
    EXPECT_EQ(tracker().OnBoardingNumber, 3);
    EXPECT_EQ(Task(), "Open The Bank");
}

}  // namespace
}  // namespace vk::testing
