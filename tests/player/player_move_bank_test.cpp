/*
 * Plays the bank scene through script commands and measures walking, sprinting and standing as
 * distance covered over a known time. The phases depend on their order: stick and button keep
 * their state between scripts, so the sprint press relies on the forward stick left by the walking
 * phase.
 */
#include <cmath>

#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "player/player_move.h"
#include "support/test_game.h"

namespace vk {
namespace {

void Script(TestGame& game, const char* script) {
    const ScenarioOutcome out = game.RunScenario(script);
    ASSERT_EQ(out.exitCode, kScenarioPassed) << out.message;
}

// Height is ignored, so only travel along the floor counts.
float Ground(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The real bank: the stick and the sprint button as scripts press them.
TEST(PlayerMoveBank, TheManagerWalksSprintsAndStandsInTheBankHall) {
    TestGame::Options options;
    options.scene = "";
    TestGame game(options);
    game.store().StoreInt("FirstTime", 1);  // past the swipe hint: the joystick is shown
    game.Start();
    game.Wait(1.0);
    GameObject* player = game.Object("Player");
    ASSERT_NE(player, nullptr);
    auto* move = player->GetComponent<PlayerMove>();
    auto* animator = player->GetComponent<Animator>();
    auto* steps = player->GetComponent<AudioSource>();
    ASSERT_TRUE(move && animator && steps);
    // Copied now because sprinting overwrites Walkspeed itself with the running speed.
    const float walk = move->Walkspeed;
    const float run = move->RunSpeed;
    ASSERT_GT(run, walk);

    Vec3 from = player->transform().position();
    Script(game, "axis Vertical 1\nwait 1");
    EXPECT_NEAR(Ground(player->transform().position(), from), walk, 0.2f);
    EXPECT_EQ(game.store().LoadInt("Joystick_onboard", 0), 1);
    EXPECT_TRUE(steps->enabled());
    EXPECT_TRUE(animator->GetBool("walk"));

    from = player->transform().position();
    Script(game, "button Sprint down\nwait 0.5");
    EXPECT_TRUE(move->IsRunning);
    // Half a second at running speed covers half of RunSpeed.
    EXPECT_NEAR(Ground(player->transform().position(), from), run * 0.5f, 0.2f);
    EXPECT_TRUE(animator->GetBool("run"));
    EXPECT_FALSE(animator->GetBool("walk"));

    // The short wait lets the player stop before the standing position is sampled.
    Script(game, "button Sprint up\naxis Vertical 0\nwait 0.2");
    from = player->transform().position();
    game.Wait(0.5);
    EXPECT_FALSE(move->IsRunning);
    EXPECT_FLOAT_EQ(move->Walkspeed, walk);
    EXPECT_LT(Ground(player->transform().position(), from), 1e-3f);
    EXPECT_FALSE(steps->enabled());
    EXPECT_TRUE(animator->GetBool("idle"));
    EXPECT_FALSE(animator->GetBool("run"));
}

}  // namespace
}  // namespace vk
