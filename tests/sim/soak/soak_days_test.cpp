// The bot plays whole days with every invariant checked after every frame.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/base/analytics.h"
#include "platform/base/json.h"
#include "platform/store/memory_store.h"
#include "platform/video/local_sponsor_service.h"
#include "sim/bot/bot_run.h"
#include "sim/invariants/invariant_checker.h"
#include "sim/lib/sim_host.h"
#include "soak_config.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_game.h"

namespace vk {
namespace {

TEST(Soak, TheBotPlaysDaysWithEveryRuleHeld) {
    const int days = SoakDays(5, 1);
    MemoryStore store;
    MemoryAnalytics analytics;
    LocalSponsorService video(1.0f, 0.0f);
    InvariantChecker checker;
    SimHost::Options options;
    options.recordLog = false;
    options.seed = TestGame::kSeed;
    options.afterFrame = [&checker](Scene& s, std::int64_t f) { return checker.Check(s, f); };
    SimHost host(store, analytics, video, GameScenes(TestContentRoot()), options);
    std::string error;
    ASSERT_TRUE(host.Start("MainScene", error)) << error;

    BotRunOptions run;
    run.days = days;
    const BotRunReport report = PlayBotDays(host, run);

    ASSERT_FALSE(checker.violation()) << checker.violation()->Text();
    ASSERT_TRUE(report.finished) << report.stopReason;
    ASSERT_EQ(static_cast<int>(report.days.size()), days);
    // Every frame but the first (which the checker takes as it finds it) was checked.
    EXPECT_EQ(checker.framesChecked() + 1, report.frames);
    for (const BotDay& d : report.days) {
        SCOPED_TRACE(FormatBotDay(d));
        EXPECT_GT(d.Served(), 0);
        EXPECT_GE(d.cash, 0.0);
    }
    // Days follow one another, and the bank grew.
    for (std::size_t i = 1; i < report.days.size(); ++i) {
        EXPECT_EQ(report.days[i].day, report.days[i - 1].day + 1);
    }
    EXPECT_GT(report.days.back().level, report.startLevel);
    EXPECT_EQ(store.LoadInt("DayCount", 1), report.startDay + days);
}

// Many seeds at once, each its own game with the rules checked after every frame.
TEST(Soak, ManySeedsSideBySideHoldEveryRule) {
    const int days = SoakDays(2, 1);
    TempDir dir;
    const ProgramRun run =
        RunSimProgram({"bot", "--seeds", "11-16", "--jobs", "6", "--days", std::to_string(days),
                       "--invariants", "--out", (dir / "seeds").string()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    std::ifstream in(dir / "seeds" / "summary.json");
    std::stringstream text;
    text << in.rdbuf();
    const Json summary = Json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary["failed"], 0) << run.out;
    ASSERT_EQ(summary["seeds"].size(), 6u);
    for (const Json& s : summary["seeds"]) {
        EXPECT_TRUE(s["ok"].get<bool>()) << s.dump();
        EXPECT_GT(s["servedTotal"].get<double>(), 0.0) << s.dump();
    }
}

}  // namespace
}  // namespace vk
