/*
 * Checks the rows of the hire popup, one for each desk, against the player's level, the desk's
 * lock key and whether its cashier is already hired. A test presets the save, starts the game at a
 * level and opens the popup, then Read takes a row's text and button states at that moment. The
 * table kRows ties each desk to its widgets and key, and the first test compares those keys with
 * the counters themselves, because the other tests rely on them to unlock desks.
 */
#include <gtest/gtest.h>

#include <string>

#include "cash/counter.h"
#include "core/game_manager.h"
#include "levels_game.h"
#include "platform/ui/text.h"
#include "staff/employees_manager.h"

namespace vk::levels {
namespace {

// One hire row of the popup: its desk, its widgets by name, the text while unavailable and
// the counter's lock key when the desk is bought.
struct Row {
    const char* desk;
    // Part of every widget name in the row: "Loan" leads to LoanHireRow, Loan_text, B_Loan_Hire
    // and B_Loan_Hire_video.
    const char* prefix;
    const char* unavailable;
    const char* lockKey;  // nullptr: open from the start
};

// Ordered by rising hire level. The test over several levels depends on this, as it expects the
// offered rows to be the first ones.
const Row kRows[] = {
    {"DepositDesk", "Deposite", "Unlock At Level 4", nullptr},
    {"WithdrawDesk", "Withdraw", "Unlock At Level 6", "Unlock_W"},
    {"LoanDesk", "Loan", "Unlock At Level 8", "Unlock_L"},
    {"RecoveryDesk", "LoanRec", "Unlock At Level 10", "Unlock_LR"},
    {"BillsDesk", "Bills", "Unlock At Level 11", "Unlock_B"},
};

std::string RowPath(const Row& r, const std::string& widget) {
    return std::string("HirePopup/Window/") + r.prefix + "HireRow/" + widget;
}

struct RowState {
    std::string text;
    bool textShown;
    bool cashButton;
    bool videoButton;
};

// Looks the widgets up again on each call, so a second Read after an action shows the new state.
// The widgets must exist, since the objects found are used without a check.
RowState Read(LevelsGame& g, const Row& r) {
    const std::string p = r.prefix;
    return {g.game.Text(RowPath(r, p + "_text")),
            g.game.Object(RowPath(r, p + "_text"))->activeSelf(),
            g.game.Object(RowPath(r, "B_" + p + "_Hire"))->activeSelf(),
            g.game.Object(RowPath(r, "B_" + p + "_Hire_video"))->activeSelf()};
}

// Gives nullptr both when the desk is absent and when it carries no Counter.
Counter* CounterOf(LevelsGame& g, const Row& r) {
    GameObject* desk = g.game.Object(r.desk);
    return desk ? desk->GetComponent<Counter>() : nullptr;
}

// A failed ASSERT leaves only this helper, not the test that called it, so the test's later checks
// still run.
void OpenPopup(LevelsGame& g) {
    g.scene().Instance<EmployeesManager>()->ShowPopup();
    ASSERT_TRUE(g.game.Object("HirePopup")->activeSelf());
}

TEST(HireRows, TheLockKeysOfTheTableAreTheCountersOwn) {
    LevelsGame g;
    g.Start(1);
    for (const Row& r : kRows) {
        Counter* c = CounterOf(g, r);
        ASSERT_NE(c, nullptr) << r.desk;
        if (!r.lockKey) continue;
        // The key is read through the type's field table by name, so the test needs no direct
        // access to the member.
        const Value key = c->Type().FindField("LockKey")->get(*c);
        ASSERT_NE(key.Get<std::string>(), nullptr);
        EXPECT_EQ(*key.Get<std::string>(), r.lockKey) << r.desk;
    }
}

TEST(HireRows, BelowEachDesksHireLevelTheRowNamesTheLevelAndOffersNothing) {
    LevelsGame g;
    for (const Row& r : kRows)
        if (r.lockKey) g.Preset(r.lockKey, 1);
    // Level 3 is one below the lowest hire level, 4. With every desk bought, the level alone keeps
    // the rows closed.
    g.Start(3);
    OpenPopup(g);
    for (const Row& r : kRows) {
        const RowState s = Read(g, r);
        EXPECT_EQ(s.text, r.unavailable) << r.desk;
        EXPECT_TRUE(s.textShown) << r.desk;
        EXPECT_FALSE(s.cashButton) << r.desk;
        EXPECT_FALSE(s.videoButton) << r.desk;
    }
}

TEST(HireRows, FromItsHireLevelAnOpenDeskWithoutCashierOffersBothButtons) {
    // Holds each level at which a row opens, and some between or beyond: at 5 the count is still 1
    // because the second row needs 6, and at 20 it stays at 5.
    const struct {
        int level;
        int available;  // rows from the top that are offered
    } cases[] = {{4, 1}, {5, 1}, {6, 2}, {8, 3}, {10, 4}, {11, 5}, {20, 5}};
    for (const auto& c : cases) {
        LevelsGame g;
        // Every desk bought, so only the level decides.
        for (const Row& r : kRows)
            if (r.lockKey) g.Preset(r.lockKey, 1);
        g.Start(c.level);
        OpenPopup(g);
        for (int i = 0; i < 5; ++i) {
            const RowState s = Read(g, kRows[i]);
            const bool offered = i < c.available;
            // An offered row has an empty text, so the level notice must be cleared and not just
            // left beside the buttons.
            EXPECT_EQ(s.text, offered ? "" : kRows[i].unavailable)
                << kRows[i].desk << " at level " << c.level;
            EXPECT_EQ(s.cashButton, offered) << kRows[i].desk << " at level " << c.level;
            EXPECT_EQ(s.videoButton, offered) << kRows[i].desk << " at level " << c.level;
        }
    }
}

TEST(HireRows, ADeskStillLockedOffersNoCashierAtAnyLevel) {
    LevelsGame g;
    // Level 12 lies above every hire level in the table, so a missing button can only come from
    // the lock.
    g.Start(12);  // no desk bought but the deposit desk, open from the start
    OpenPopup(g);
    for (const Row& r : kRows) {
        const RowState s = Read(g, r);
        EXPECT_EQ(s.cashButton, r.lockKey == nullptr) << r.desk;
        // A locked desk goes on naming its hire level even when the player has passed it.
        EXPECT_EQ(s.text, r.lockKey ? r.unavailable : "") << r.desk;
    }
}

TEST(HireRows, AHiredRowReadsHiredAndHidesItsTextAndButtons) {
    LevelsGame g;
    // The saved key is spelled "DepositHired", while the widgets of the same row use "Deposite".
    g.Preset("DepositHired", 1);
    g.Start(4);
    OpenPopup(g);
    const RowState s = Read(g, kRows[0]);
    EXPECT_EQ(s.text, "Hired");
    // The text is set to "Hired" and hidden as well, which is why the content and the visibility
    // are checked apart.
    EXPECT_FALSE(s.textShown);
    EXPECT_FALSE(s.cashButton);
    EXPECT_FALSE(s.videoButton);
}

TEST(HireRows, HiringFromTheRowPaysClosesThePopupAndMarksTheRow) {
    LevelsGame g;
    // Wallet and vault start with the same amount, enough to pay for the hire.
    g.game.store().StoreFloat("TotalMoney", 5000.0f);
    g.game.store().StoreInt("VaultMoney", 5000);
    g.Start(4);
    OpenPopup(g);
    ASSERT_TRUE(g.game.Press(RowPath(kRows[0], "B_Deposite_Hire")));
    g.game.Frames(1);
    Counter* deposit = CounterOf(g, kRows[0]);
    EXPECT_TRUE(deposit->Hired);
    EXPECT_EQ(g.SavedInt("DepositHired", 0), 1);
    EXPECT_FALSE(g.game.Object("HirePopup")->activeSelf());
    EXPECT_EQ(Read(g, kRows[0]).text, "Hired");
    // Only a drop is expected, so the price can change without breaking this test.
    EXPECT_LT(g.SavedFloat("TotalMoney"), 5000.0f);
}

TEST(HireRows, TheCloseButtonHidesThePopupAndLeavesTheDesk) {
    LevelsGame g;
    g.Start(4);
    auto* gm = g.scene().Instance<GameManager>();
    // Set by hand to stand for a player seated at a desk; the close button must clear it.
    gm->InSitState = true;
    OpenPopup(g);
    ASSERT_TRUE(g.game.Press("HirePopup/Window/CloseBtn"));
    g.game.Frames(1);
    EXPECT_FALSE(g.game.Object("HirePopup")->activeSelf());
    EXPECT_FALSE(gm->InSitState);
}

}  // namespace
}  // namespace vk::levels
