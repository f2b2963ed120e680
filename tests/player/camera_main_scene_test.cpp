// The camera in the real bank: the saved sensitivity over a restart, and a desk view left
// through the game flow's own leave action.

#include <gtest/gtest.h>

#include <cmath>

#include "core/game_manager.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/store/memory_store.h"
#include "player/camera_position_changer.h"
#include "player/rpg_camera.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Checks the follow camera in the game's own bank scene, where content supplies the objects and
// their wiring. A sensitivity put in the store has to reach the camera through a restart. A desk
// view entered through the view changer has to end when GameManager's leave operation hands the
// camera back to following.
TEST(BankCameraSettings, TheSavedSensitivityTurnsTheCameraAfterARestart) {
    TestGame game;
    RPGCamera* follow = game.scene().Instance<RPGCamera>();
    ASSERT_NE(follow, nullptr);
    EXPECT_FLOAT_EQ(follow->xSpeed, 6.0f) << "nothing saved yet: the settings' default";

    game.store().StoreFloat("Sensitivity", 7.5f);
    game.Restart();
    follow = game.scene().Instance<RPGCamera>();
    ASSERT_NE(follow, nullptr);
    EXPECT_FLOAT_EQ(follow->xSpeed, 7.5f);
    // The saved 7.5 goes to the horizontal speed alone, so the vertical one must still read 120.
    EXPECT_FLOAT_EQ(follow->ySpeed, 120.0f);
}

TEST(BankCameraViews, TheDepositDeskViewEndsAtItsAnchorAndLeavingFollowsAgain) {
    TestGame game;
    game.Wait(2.0);  // the opening turn toward the sign, if any, is over
    Scene& scene = game.scene();
    auto* follow = scene.Instance<RPGCamera>();
    auto* views = scene.Instance<CameraPositionChanger>();
    ASSERT_TRUE(follow && views && views->BillingPostion);
    GameObject& cam = follow->gameObject();

    ASSERT_TRUE(CallPart(scene, "CameraPositionChanger", "MoveToBillingPostion"));
    EXPECT_FALSE(follow->enabled());
    // A little longer than the one-second glide, since the position is compared exactly.
    game.Wait(1.1);
    EXPECT_EQ(cam.transform().position(), views->BillingPostion->transform().position());
    EXPECT_LT(
        AngleBetween(cam.transform().rotation(), views->BillingPostion->transform().rotation()),
        0.01f);

    ASSERT_TRUE(CallPart(scene, "GameManager", "LeaveCounter"));
    EXPECT_TRUE(follow->enabled());
    game.Frames(1);
    const Vec3 look = follow->target->transform().position() + Vec3(0, follow->targetHeight, 0);
    // The side offset scales with the distance and lies at right angles to it: distance 4 and
    // targetSide 0.15 would give hypot(4, 0.6), about 4.04.
    EXPECT_NEAR(glm::distance(cam.transform().position(), look),
                follow->distance * std::hypot(1.0f, follow->targetSide), 0.05f)
        << "back behind the player at once";
}

}  // namespace
}  // namespace vk
