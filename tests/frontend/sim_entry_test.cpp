// The simulator's ways into the game from its front end: a run from the splash or the menu,
// and the bot coming in through the menu's settings and Play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// Runs the simulator program and judges it by its exit code, its printed text and the save it
// leaves. The two splash rows bracket the move to the bank: still on the splash after 5 seconds,
// in MainScene by 15. Every run gets its own temporary folder, so no save carries over from
// another.
TEST(SimFrontEnd, ARunStartsWhereItIsToldAndTheSplashOpensTheBank) {
    struct Case {
        const char* scene;
        const char* seconds;
        const char* endsIn;
    };
    const Case cases[] = {
        {"MainMenu", "3", "scene MainMenu,"},
        {"Splash", "5", "scene Splash,"},
        {"Splash", "15", "scene MainScene,"},
        {"Loading", "3", "scene MainScene,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " for " + c.seconds + " s");
        TempDir dir;
        const ProgramRun run = RunSimProgram({"run", "--scene", c.scene, "--seconds", c.seconds,
                                              "--quiet", "--save", (dir / "run.sqlite3").string()});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        // The comma after the scene name makes the match cover the end of the name too.
        EXPECT_NE(run.out.find(std::string("run finished: ") + c.endsIn), std::string::npos)
            << run.out;
    }
}

TEST(SimFrontEnd, TheBotComesInFromTheMenuWithItsSensitivityAndPlaysADay) {
    TempDir dir;
    const auto save = dir / "bot.sqlite3";
    const ProgramRun run = RunSimProgram(
        {"bot", "--from-menu", "--days", "1", "--invariants", "--quiet", "--save", save.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("bot: 1 day,"), std::string::npos) << run.out;
    // A damaged save would be set aside and opened empty, so the reads below would return their
    // fallbacks of 0 and fail against 7.5 and 2.
    auto store = SqliteStore::Open(save, StoreOpenMode::SetAsideDamaged);
    EXPECT_FLOAT_EQ(store->LoadFloat("Sensitivity", 0.0f), 7.5f);
    EXPECT_EQ(store->LoadInt("DayCount", 0), 2) << "the day was played and the next one began";
}

}  // namespace
}  // namespace vk
