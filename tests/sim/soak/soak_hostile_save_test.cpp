// The bot over a hand-edited save: huge cash, money at the smallest int, totals at the largest.
// It reads what it reads through the game's checked path, so it plays a day with every rule
// held (under the sanitizers: without undefined behaviour).

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/base/analytics.h"
#include "platform/store/memory_store.h"
#include "platform/video/local_sponsor_service.h"
#include "sim/bot/bot_run.h"
#include "sim/invariants/invariant_checker.h"
#include "sim/lib/sim_host.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Plays one bot day over each of two damaged saves and checks that the results stay in range. A
// HostileSave writes extreme values into a MemoryStore that already holds a few ordinary keys, and
// a SimHost then starts the main scene on it. PlayBotDays drives that host while the
// InvariantChecker looks on through the afterFrame hook. The store has to be filled before the
// host starts, or the game would not begin from the damage.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct HostileSave {
    const char* label;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*fill)(MemoryStore&);
};

const HostileSave kSaves[] = {
    {"smallest money",
     [](MemoryStore& s) {
         for (const char* key :
              {"VaultMoney", "DepositMoney", "WithdrawMoney", "LoanMoney", "LoanRecMoney",
               "BillsMoney", "InvestmentMoney", "CashTableMoney", "CashInHand", "TBillAmount",
               "billpayfirst", "VaultMoneyLimit", "DepositMoneyLimit", "LoanMoneyLimit"}) {
             // The smallest int has no positive counterpart: negating it, or taking 1 from it,
             // overflows.
             s.StoreInt(key, kMin);
         }
         // Written as minus max() because min() of a float is the smallest positive normal value,
         // not the lowest.
         s.StoreFloat("TotalMoney", -std::numeric_limits<float>::max());
     }},
    {"largest money",
     [](MemoryStore& s) {
         for (const char* key : {"WidraFee", "LoanFee", "BT", "AtmFee", "CashInHand", "VaultMoney",
                                 "TBillAmount", "C_Deposit", "Deposit_Cus"}) {
             s.StoreInt(key, kMax);
         }
         s.StoreFloat("TotalMoney", std::numeric_limits<float>::max());
         // One below the largest int leaves room for exactly one more day, which is what the bot
         // plays.
         s.StoreInt("DayCount", kMax - 1);
     }},
};

TEST(SoakHostileSave, TheBotPlaysADayOverADamagedSave) {
    for (const HostileSave& save : kSaves) {
        SCOPED_TRACE(save.label);
        MemoryStore store;
        store.StoreInt("num", 21);
        store.StoreInt("StartAmount", 1);
        store.StoreInt("FirstTime", 1);
        store.StoreInt("Ticket", 1);
        // Runs after the ordinary keys, so a fill that wrote one of them would win.
        save.fill(store);
        MemoryAnalytics analytics;
        LocalSponsorService video(1.0f, 0.0f);
        InvariantChecker checker;
        SimHost::Options options;
        options.recordLog = false;
        options.seed = TestGame::kSeed;
        // The hook keeps a reference to checker, which is declared before host and so outlives it.
        options.afterFrame = [&checker](Scene& s, std::int64_t f) { return checker.Check(s, f); };
        SimHost host(store, analytics, video, GameScenes(TestContentRoot()), options);
        std::string error;
        ASSERT_TRUE(host.Start("MainScene", error)) << error;

        BotRunOptions run;
        run.days = 1;
        const BotRunReport report = PlayBotDays(host, run);

        // Comes before the finished check so that a broken rule is reported by its own text.
        ASSERT_FALSE(checker.violation()) << checker.violation()->Text();
        ASSERT_TRUE(report.finished) << report.stopReason;
        // Must hold before days[0] is read.
        ASSERT_EQ(report.days.size(), 1u);
        const BotDay& d = report.days[0];
        SCOPED_TRACE(FormatBotDay(d));
        EXPECT_GE(d.cash, 0.0);
        EXPECT_LE(d.cash, 16777216.0);
        EXPECT_GE(d.vault, 0);
        EXPECT_GE(d.fees, 0);
        EXPECT_GE(report.startCash, 0.0);
        // A count that wrapped past the largest int would be negative and fail here; an absent key
        // reads as 1.
        EXPECT_GE(store.LoadInt("DayCount", 1), 1) << "the day never wraps";
    }
}

}  // namespace
}  // namespace vk
