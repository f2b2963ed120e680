// The day end tells the scene that a day ended and, after the break, that a new one began;
// the bills are settled and saved before anyone hears of the ended day.
#include <gtest/gtest.h>

#include "core/game_events.h"
#include "core/score_manager.h"
#include "customers/customer_manager.h"
#include "day_game.h"
#include "support/heard_events.h"

namespace vk::day_test {
namespace {

// Listens to a running game through a day's end and the next morning, and checks both when
// DayEnded and NewDayBegan are told and what is already saved or shown at that moment. The helpers
// must run in the order ToTenPm, EndTheDay, NextMorning, because each one relies on the state or
// button that the one before it leaves behind. Heard collects the events of one scene, so a
// listener is made after Start.
struct DayEvents : DayGame {
    void ToTenPm() {
        JumpTo(719.0f);
        game->Wait(0.4);
    }
    void EndTheDay() {
        ASSERT_TRUE(game->Press("b_EndDay"));
        game->Wait(1.1);
    }
    void NextMorning() {
        game->Wait(4.0);
        ASSERT_TRUE(game->Press("NextDay_Btn"));
        game->Wait(3.1);
    }
};

TEST_F(DayEvents, TheEndedDayIsToldAfterTheSettlementAndBeforeTheSummary) {
    Start([](MemoryStore& s) {
        s.StoreFloat("TotalMoney", 3000.0f);
        s.StoreInt("VaultMoney", 3000);
        s.StoreInt("TBillAmount", 400);
    });
    // Each field starts at a value the test does not accept, so a listener that is never called
    // cannot pass by chance.
    struct Seen {
        int savedDay = -1;
        int billDue = -1;
        float cash = -1.0f;
        bool summaryShown = true;
    } seen;
    // The values are read inside the listener because they must be those at the moment of the
    // event; by the end of EndTheDay the summary is already up.
    Heard<DayEnded> ended(game->scene(), [&](const DayEnded&) {
        seen.savedDay = SavedInt("DayCount");
        seen.billDue = SavedInt("TBillAmount");
        seen.cash = game->scene().Instance<ScoreManager>()->TotalCoins;
        seen.summaryShown = Shown("DaySummary");
    });
    Heard<NewDayBegan> began(game->scene());
    ToTenPm();
    EndTheDay();
    ASSERT_EQ(ended.count(), 1u);
    EXPECT_EQ(ended.events()[0].day, 1);
    EXPECT_EQ(seen.savedDay, 2) << "the next day is saved first";
    EXPECT_EQ(seen.billDue, 0) << "the bills are paid first";
    // 3000 less the bill of 400.
    EXPECT_FLOAT_EQ(seen.cash, 2600.0f);
    EXPECT_FALSE(seen.summaryShown) << "the summary shows after";
    EXPECT_TRUE(Shown("DaySummary"));
    EXPECT_EQ(began.count(), 0u) << "the morning waits for the next-day button";

    NextMorning();
    EXPECT_EQ(ended.count(), 1u);
    ASSERT_EQ(began.count(), 1u);
    EXPECT_EQ(began.events()[0].day, 2);
}

TEST_F(DayEvents, TheNewDayOpensTheDoorsOnlyPastTheOnboardingsFirstSteps) {
    struct Case {
        int step;
        bool opens;
    };
    // Steps 3 and 4 sit on either side of the limit, and 21 shows that the doors still open well
    // past it.
    for (const Case c : {Case{3, false}, Case{4, true}, Case{21, true}}) {
        SCOPED_TRACE(c.step);
        Start({}, c.step);
        Heard<NewDayBegan> began(game->scene());
        ToTenPm();
        EndTheDay();
        auto* customers = game->scene().Instance<CustomerManager>();
        ASSERT_NE(customers, nullptr);
        // The doors are shut by hand after the day has ended, so if they are open later, the
        // morning opened them.
        customers->allowCustomers = false;
        customers->bankopen_already = true;
        NextMorning();
        ASSERT_EQ(began.count(), 1u);
        EXPECT_EQ(customers->allowCustomers, c.opens);
        // Opened: the doors were reset and opened again; kept shut: nothing was touched.
        EXPECT_TRUE(customers->bankopen_already);
    }
}

}  // namespace
}  // namespace vk::day_test
