// The day end: waiting for the queues, the end-day button, the settlement, the summary and
// the next morning.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "core/bank_info.h"
#include "core/game_events.h"
#include "core/timer_and_health_manager.h"
#include "day_game.h"
#include "platform/base/analytics.h"
#include "player/rpg_camera.h"

namespace vk::day_test {
namespace {

// Plays evenings in a running game and follows the day from Running through TimeUp, EndOffered and
// Settled back to Running, checking the widgets, saved values and events on the way. ToTenPm stops
// the clock, b_EndDay starts the settlement, and NextDay_Btn leads through the loading panel to
// the morning. Each button works only once the step before it is over, so the waits between
// presses matter. Bills reuses the same fixture to run the settlement over a table of debts and
// funds.
struct DayEnd : DayGame {
    // Runs the clock into 10:00 PM.
    void ToTenPm() {
        JumpTo(719.0f);
        // 0.4 seconds is a little more than one game minute of 0.32, enough to go from 719 to 720.
        game->Wait(0.4);
    }
    // Adds up the six queue counts, so zero means that no queue holds anyone. A field that does
    // not hold an int adds nothing.
    int Queued() {
        int total = 0;
        for (const char* q :
             {"ActiveCustomers", "ActiveWithdrawCustomers", "ActiveLoanCustomers",
              "ActiveLoanRecCustomers", "ActiveBillCustomers", "ActiveInvestmentCustomers"}) {
            const Value v = game->Field("CustomerManager", q);
            if (const int* n = v.Get<int>()) total += *n;
        }
        return total;
    }
    // Gives false for a field that holds no bool as well as for one that is false.
    bool Flag(std::string_view target, std::string_view field) {
        const Value v = game->Field(target, field);
        const bool* b = v.Get<bool>();
        return b && *b;
    }
    // Counts instead of finding the first, so that an event sent twice is noticed.
    int Events(const std::string& name) {
        const auto& events = game->analytics().events();
        return static_cast<int>(std::count_if(
            events.begin(), events.end(), [&](const AnalyticsEvent& e) { return e.name == name; }));
    }
    // From the offered end-day button to the next morning.
    void PlayDayEnd() {
        // A failed ASSERT leaves only this helper and not the calling test, so two of the callers
        // check for Running right after it.
        ASSERT_TRUE(game->Press("b_EndDay"));
        // The three waits follow the day's own delays with a little to spare: one second before
        // the settlement, then about four until NextDay_Btn appears, then three for the loading
        // panel.
        game->Wait(1.1);
        game->Wait(4.0);
        ASSERT_TRUE(game->Press("NextDay_Btn"));
        game->Wait(3.1);
    }
};

TEST_F(DayEnd, AtTenAtNightWithEmptyQueuesTheEndDayButtonIsOffered) {
    Start();
    ToTenPm();
    EXPECT_EQ(game->Text("timeText"), "10:00 PM");
    EXPECT_TRUE(Shown("DayEndPanel"));
    EXPECT_TRUE(Shown("b_EndDay"));
    EXPECT_FALSE(Shown("b_instant_dayend"));
    EXPECT_FALSE(Day().DayEnd) << "cleared once the button is offered";
    EXPECT_FALSE(Day().isTime);
    EXPECT_EQ(Day().phase(), DayPhase::EndOffered);
    EXPECT_EQ(game->Text("CurrentTaskText"), "End Your Day");
}

TEST_F(DayEnd, ADayCannotEndWhileCustomersAreQueued) {
    Start({}, 21, true);
    // The second evening shows that the first one left nothing behind that would offer the button
    // early or keep the bank shut.
    for (int evening = 1; evening <= 2; ++evening) {
        SCOPED_TRACE("evening " + std::to_string(evening));
        // Customers arrive in their own time, so this polls for up to 120 half seconds, one
        // minute, and stops at the first one queued.
        for (int i = 0; i < 120 && Queued() == 0; ++i) game->Wait(0.5);
        ASSERT_GT(Queued(), 0) << "no customer queued within a minute of opening";

        ToTenPm();
        // Time alone must not bring the button: with someone still queued the day has to stay in
        // TimeUp.
        game->Wait(3.0);
        EXPECT_TRUE(Day().DayEnd);
        EXPECT_EQ(Day().phase(), DayPhase::TimeUp);
        EXPECT_FALSE(Shown("b_EndDay"));
        EXPECT_TRUE(Shown("DayEndPanel"));
        EXPECT_TRUE(Shown("b_instant_dayend"));
        EXPECT_EQ(game->Text("CurrentTaskText"), "Clear All Customers");
        EXPECT_EQ(game->Text("timeText"), "10:00 PM");
        EXPECT_FALSE(Flag("CustomerManager", "allowCustomers")) << "the bank stays closed";

        // Asking for the end by name changes nothing either.
        Day().EndDay();
        EXPECT_TRUE(game->Logged("EndDay: customers are still queued."));
        EXPECT_FALSE(Shown("b_EndDay"));

        // Clearing the queues through the video button ends the day.
        ASSERT_TRUE(game->Press("b_instant_dayend"));
        // Leaves time for the queues to empty and for the day to react to it.
        game->Wait(1.0);
        EXPECT_EQ(Queued(), 0);
        EXPECT_TRUE(Shown("b_EndDay"));
        EXPECT_FALSE(Shown("b_instant_dayend"));
        EXPECT_FALSE(Day().DayEnd);
        EXPECT_EQ(Day().phase(), DayPhase::EndOffered);
        PlayDayEnd();
        ASSERT_EQ(Day().phase(), DayPhase::Running);
        EXPECT_TRUE(Flag("CustomerManager", "allowCustomers")) << "open again in the morning";
    }
}

TEST_F(DayEnd, TheSequenceSettlesShowsTheSummaryAndStartsTheNextMorning) {
    // The store is filled before the game starts, so the day begins with this cash and vault
    // money.
    Start([](MemoryStore& s) {
        s.StoreFloat("TotalMoney", 3000.0f);
        s.StoreInt("VaultMoney", 3000);
    });
    ToTenPm();
    ASSERT_TRUE(Shown("b_EndDay"));
    ASSERT_TRUE(game->Press("b_EndDay"));
    EXPECT_FALSE(Shown("b_EndDay"));
    EXPECT_FALSE(Shown("Leave"));
    EXPECT_FALSE(Shown("DaySummary")) << "the settlement waits a second";
    // On the first day nothing is saved yet, so the saved count is 0 while dayCount is 1. The
    // settlement then writes 2.
    EXPECT_EQ(SavedInt("DayCount"), 0);

    game->Wait(1.1);
    EXPECT_EQ(Day().phase(), DayPhase::Settled);
    EXPECT_TRUE(Shown("DaySummary"));
    // The summary names the day that ended, although the counter has already moved on to 2.
    EXPECT_EQ(game->Text("summaryDayText"), "Day 1 Complete");
    EXPECT_EQ(game->Text("summaryBillsText"), "Bills Paid: $0");
    EXPECT_EQ(game->Text("summaryCleaningText"), "Cleaning: $0");
    EXPECT_EQ(SavedInt("DayCount"), 2);
    EXPECT_EQ(Day().dayCount, 2);
    EXPECT_EQ(game->Text("dayText"), "Day 2");
    EXPECT_FALSE(Shown("TimersCover"));
    EXPECT_FALSE(Shown("Joystick"));
    EXPECT_FALSE(Shown("DOT"));
    EXPECT_FALSE(Shown("NextDay_Btn"));
    // 3.9 seconds after the press is only 2.9 after the settlement. The next wait brings that to
    // 4.1, just past the four seconds.
    game->Wait(2.8);
    EXPECT_FALSE(Shown("NextDay_Btn"));
    game->Wait(1.2);
    EXPECT_TRUE(Shown("NextDay_Btn")) << "four seconds after the settlement";

    ASSERT_TRUE(game->Press("NextDay_Btn"));
    EXPECT_TRUE(Shown("LoadingPanel/loadingCanvas"));
    EXPECT_EQ(game->Text("LoadingPanel/loadingCanvas/loadingText"), "0 %");
    EXPECT_EQ(Events("DayCount2"), 0) << "the morning comes when the panel is done";
    // A second tap while the panel runs starts no second morning.
    ASSERT_TRUE(game->Press("NextDay_Btn"));
    // The second tap came at the same moment as the first, so one loading time covers both, and
    // the single DayCount2 event below shows that only one morning followed.
    game->Wait(3.1);

    EXPECT_EQ(Day().phase(), DayPhase::Running);
    EXPECT_FALSE(Shown("LoadingPanel/loadingCanvas"));
    EXPECT_FALSE(Shown("DaySummary"));
    EXPECT_FALSE(Shown("NextDay_Btn"));
    EXPECT_FALSE(Shown("DayEndPanel"));
    EXPECT_TRUE(Shown("TimersCover"));
    EXPECT_TRUE(Shown("Joystick"));
    EXPECT_TRUE(Shown("DOT"));
    EXPECT_TRUE(Shown("PlayerCam"));
    EXPECT_FLOAT_EQ(game->scene().Instance<RPGCamera>()->y, 0.0f);
    EXPECT_EQ(game->Text("CurrentTaskText"), "Deal With Customers");
    EXPECT_TRUE(Day().isTime);
    EXPECT_EQ(Events("DayCount2"), 1);
    const AnalyticsEvent* event = game->analytics().Find("DayCount2");
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->params.empty());

    // One clock runs: ten minutes in 3.2 seconds, not twenty.
    const float minute = Day().timeInMinutes;
    // The panel takes three of the 3.1 seconds just waited, so the new morning is at most one game
    // minute old.
    EXPECT_LE(minute, 1.0f);
    game->Wait(3.2);
    EXPECT_NEAR(Day().timeInMinutes - minute, 10.0f, 1.0f);
    EXPECT_EQ(game->Text("timeText"), ClockText(Day().timeInMinutes));

    // The second evening sends the third day's event; a restart keeps the day, not the clock.
    ToTenPm();
    PlayDayEnd();
    EXPECT_EQ(Events("DayCount3"), 1);
    // Ten seconds bring the clock to about 10:31, far enough for a clock kept over the restart to
    // be told from one that began again.
    game->Wait(10.0);
    game->Restart();
    game->Wait(0.5);
    EXPECT_EQ(game->Text("dayText"), "Day 3");
    EXPECT_EQ(Day().dayCount, 3);
    EXPECT_LT(Day().timeInMinutes, 3.0f);
    // The text is cut before its last digit because a few minutes may have passed since the
    // restart.
    EXPECT_EQ(game->Text("timeText").substr(0, 4), "10:0");
}

TEST_F(DayEnd, TheSummaryCountsTheDaysCustomersAndFeesAndTheNextDayStartsFromNothing) {
    Start([](MemoryStore& s) {
        s.StoreFloat("TotalMoney", 3000.0f);
        s.StoreInt("VaultMoney", 3000);
    });
    auto* bank = game->scene().Instance<BankInfo>();
    ASSERT_NE(bank, nullptr);
    // Two customers served, and the fees the bank booked for them through its ledger.
    game->scene().events().Publish(CustomerServed{1, 500, false});
    game->scene().events().Publish(CustomerServed{2, 1000, true});
    bank->AddWithdrawTax(40);
    bank->AddLoanTax(30);
    bank->AddLoanTax(0);  // a fee of nothing books nothing
    EXPECT_EQ(Day().servedToday(), 2);
    // 40 + 30 + 0 is 70. The 500 and 1000 carried by the served events do not count as fees.
    EXPECT_EQ(Day().feesToday(), 70);
    ToTenPm();
    ASSERT_TRUE(game->Press("b_EndDay"));
    game->Wait(1.1);
    ASSERT_TRUE(Shown("DaySummary"));
    // The settlement's own lines stay as they were; the day's figures come beside them.
    EXPECT_EQ(game->Text("summaryDayText"), "Day 1 Complete");
    EXPECT_EQ(game->Text("summaryBillsText"), "Bills Paid: $0");
    EXPECT_EQ(game->Text("summaryServedText"), "Customers Served: 2");
    EXPECT_EQ(game->Text("summaryEarnedText"), "Fees Earned: $70");
    game->Wait(4.0);
    ASSERT_TRUE(game->Press("NextDay_Btn"));
    game->Wait(3.1);
    EXPECT_EQ(Day().servedToday(), 0);
    EXPECT_EQ(Day().feesToday(), 0);
    // Nobody is served on the second day, so its summary must be written anew with zeros and not
    // keep the first day's 2 and $70.
    ToTenPm();
    PlayDayEnd();
    // The summary is already hidden by now, but its texts still hold what it last showed.
    EXPECT_EQ(game->Text("summaryServedText"), "Customers Served: 0");
    EXPECT_EQ(game->Text("summaryEarnedText"), "Fees Earned: $0");
}

// Calls the steps directly on the day, past the buttons that normally lead to them: first while
// the day is running, when there is nothing to settle, and then after a settlement that must not
// be repeated.
TEST_F(DayEnd, StepsAskedForOutOfTurnDoNothing) {
    Start();
    Day().NextDay();
    Day().ShowDaySummary();
    Day().ResetGame();
    EXPECT_EQ(SavedInt("DayCount"), 0);
    // The saved count alone would miss a step that changed only the running day.
    EXPECT_EQ(Day().dayCount, 1);
    EXPECT_EQ(Day().phase(), DayPhase::Running);
    EXPECT_TRUE(game->Logged("NextDay: there is no ended day to settle."));

    ToTenPm();
    ASSERT_TRUE(game->Press("b_EndDay"));
    game->Wait(1.1);
    // Settling a second time would take the bills twice and skip a day.
    Day().NextDay();
    EXPECT_EQ(SavedInt("DayCount"), 2);
    EXPECT_EQ(Day().dayCount, 2);
}

// One row of the settlement table. The amount due is the whole sum to be taken, with any older
// debt already inside it: 1300 due with 500 older debt takes 1300 from cash and vault, not 1800.
// The vault and the cash must each cover it, and paid is the outcome expected from that.
struct BillCase {
    const char* name;
    int due;
    int vault;
    float cash;
    int olderDebt;
    bool paid;
};

// Joins the day-end helpers with the table's parameter, so each row runs as its own test on a
// fresh fixture.
class Bills : public DayEnd, public ::testing::WithParamInterface<BillCase> {};

TEST_P(Bills, AreSettledOnlyWhenTheVaultAndTheCashCoverThemAndBlockTheDeskOtherwise) {
    const BillCase c = GetParam();
    Start([&](MemoryStore& s) {
        s.StoreInt("TBillAmount", c.due);
        // BR starts at a value other than 0, so a paid bill that clears it can be told from an
        // unpaid one that leaves it alone.
        s.StoreInt("BR", 777);
        s.StoreInt("VaultMoney", c.vault);
        s.StoreFloat("TotalMoney", c.cash);
        s.StoreInt("billpayfirst", c.olderDebt);
    });
    // An older debt blocks the desk from the first morning on, before any settlement has run.
    EXPECT_EQ(Flag("BillsDesk:Counter", "Block"), c.olderDebt > 0) << "blocked from the start";
    ToTenPm();
    ASSERT_TRUE(game->Press("b_EndDay"));
    game->Wait(1.1);
    ASSERT_EQ(Day().phase(), DayPhase::Settled);

    const float cash = std::get<float>(game->Field("ScoreManager", "TotalCoins").v);
    const int vault = std::get<int>(game->Field("Vault:Counter", "Money").v);
    if (c.paid) {
        EXPECT_EQ(SavedInt("TBillAmount"), 0);
        EXPECT_EQ(SavedInt("BR"), 0);
        EXPECT_EQ(SavedInt("billpayfirst"), 0);
        EXPECT_FLOAT_EQ(cash, c.cash - static_cast<float>(c.due));
        // Paying takes the full amount from the vault as well as from the cash, so 800 due turns
        // 5000 into 4200 in both.
        EXPECT_EQ(vault, c.vault - c.due);
        EXPECT_EQ(game->Text("summaryBillsText"), "Bills Paid: $" + std::to_string(c.due));
    } else {
        EXPECT_EQ(SavedInt("TBillAmount"), c.due);
        EXPECT_EQ(SavedInt("BR"), 777);
        // The unpaid amount replaces the older debt and is not added to it: 500 becomes 1300.
        // Nothing is paid in part, so cash and vault stay whole.
        EXPECT_EQ(SavedInt("billpayfirst"), c.due);
        EXPECT_FLOAT_EQ(cash, c.cash);
        EXPECT_EQ(vault, c.vault);
        EXPECT_EQ(game->Text("summaryBillsText"), "Bills Unpaid: $" + std::to_string(c.due));
    }

    game->Wait(4.0);
    ASSERT_TRUE(game->Press("NextDay_Btn"));
    game->Wait(3.1);
    ASSERT_EQ(Day().phase(), DayPhase::Running);
    // Today's outcome replaces the block from the start: paying lifts an older one, and failing to
    // pay sets one even where there was none.
    EXPECT_EQ(Flag("BillsDesk:Counter", "Block"), !c.paid) << "the next morning";
}

// The rows cover each way to fall short: VaultShort lacks both funds, while CashShortOfTheVault
// has a full vault and only 100 in cash. NothingDue counts as paid even with no money at all. The
// names become part of the test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    DayEnd, Bills,
    ::testing::Values(BillCase{"NothingDue", 0, 0, 0.0f, 0, true},
                      BillCase{"VaultCovers", 800, 5000, 5000.0f, 0, true},
                      BillCase{"VaultShort", 8000, 1000, 1000.0f, 0, false},
                      BillCase{"CashShortOfTheVault", 800, 5000, 100.0f, 0, false},
                      BillCase{"OlderDebtPaidWithToday", 1300, 5000, 5000.0f, 500, true},
                      BillCase{"OlderDebtStillShort", 1300, 1000, 1000.0f, 500, false}),
    [](const ::testing::TestParamInfo<BillCase>& p) { return std::string(p.param.name); });

// A counter that only grows stops at its largest value instead of wrapping back: the day
// after day 2147483647 is that day again, said once.
TEST_F(DayEnd, TheLastDayCountStaysWhereItIs) {
    constexpr int kLast = std::numeric_limits<int>::max();
    // From one below the limit the first night reaches it and the second has to stay there. From
    // the limit itself both nights have to stay, since adding one would overflow the int.
    for (int start : {kLast - 1, kLast}) {
        SCOPED_TRACE("day " + std::to_string(start));
        Start([start](MemoryStore& s) { s.StoreInt("DayCount", start); });
        for (int night = 0; night < 2; ++night) {
            ToTenPm();
            PlayDayEnd();
            ASSERT_EQ(Day().phase(), DayPhase::Running);
        }
        EXPECT_EQ(Day().dayCount, kLast);
        EXPECT_EQ(SavedInt("DayCount"), kLast);
        EXPECT_EQ(game->Text("dayText"), "Day " + std::to_string(kLast));
        // Counts the exact log line, because a second night at the limit must not repeat the
        // warning.
        int warned = 0;
        for (const LogLine& l : game->LogLines()) {
            warned += l.text == "DayCount is at its largest value; it stops growing there.";
        }
        EXPECT_EQ(warned, 1);
    }
}

}  // namespace
}  // namespace vk::day_test
