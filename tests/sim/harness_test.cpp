// The test harness over the real content: what other suites build on.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Builds a TestGame and checks that direct calls and scripts act on the same store, engine and
// scenes. By default its scene is already running once it is constructed. With an empty scene
// option it stays unstarted, so a script can set the seed and the store before its own start
// command.
TEST(TestGameHarness, StartsTheMainSceneFromContentWithTheFixedSeed) {
    TestGame game;
    ASSERT_NE(game.host().scene(), nullptr);
    EXPECT_EQ(game.host().sceneName(), "MainScene");
    EXPECT_EQ(game.engine().config().seed, TestGame::kSeed);

    // One second is 60 frames and two more make 62; taking the difference leaves out frames from
    // the start.
    const auto frames0 = game.engine().clock().frameCount();
    game.Wait(1.0);
    game.Frames(2);
    EXPECT_EQ(game.engine().clock().frameCount() - frames0, 62);
}

TEST(TestGameHarness, ScriptsAndCodeShareOneGame) {
    TestGame game;
    game.store().StoreInt("Coins", 12);
    const ScenarioOutcome outcome =
        game.RunScenario("expect store Coins 12\nstore Gems int 3\nrestart\nwait 0.5");
    EXPECT_EQ(outcome.exitCode, kScenarioPassed) << outcome.message;
    // The first start and the script's restart make two loads.
    EXPECT_EQ(game.engine().scenes().loadCount(), 2);
    ASSERT_TRUE(game.Saved("Gems"));
    EXPECT_EQ(std::get<std::int32_t>(*game.Saved("Gems")), 3);
}

TEST(TestGameHarness, CanWaitToStartSoASeedAndStoreComeFirst) {
    TestGame::Options options;
    options.scene = "";
    TestGame game(options);
    EXPECT_FALSE(game.host().started());
    const ScenarioOutcome outcome =
        game.RunScenario("seed 99\nstore Coins int 1\nstart\nexpect store Coins 1");
    EXPECT_EQ(outcome.exitCode, kScenarioPassed) << outcome.message;
    EXPECT_EQ(game.engine().config().seed, 99u);
}

}  // namespace
}  // namespace vk
