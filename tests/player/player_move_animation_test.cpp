/*
 * Table tests of how stick, sprint state, pause and ground contact decide the animator's walk, run
 * and idle flags, its speed and the hint image. Each case sets the fixture's fields, calls Load to
 * rebuild the scene, plants known animator values and then runs one or a few frames. The order
 * matters: the scene builder reads the fields only during Load, and the settling frames inside
 * Load already write the flags, so the starting values go in afterwards.
 */
#include "player_move_fixture.h"

namespace vk::playertest {
namespace {

using PlayerAnimationTest = PlayerScene;

struct Bools {
    bool walk, run, idle;
    bool operator==(const Bools&) const = default;
};

// Found by argument-dependent lookup, so a failed EXPECT_EQ prints the three flags by name.
std::ostream& operator<<(std::ostream& os, const Bools& b) {
    return os << "{walk " << b.walk << ", run " << b.run << ", idle " << b.idle << "}";
}

struct AnimCase {
    const char* name;
    float vertical;
    bool sprinting;
    bool notRun;
    // A flag that is equal here and in the expected set, against what the state would suggest,
    // shows that the frame does not write it: walking back with run already on ends with both walk
    // and run on.
    Bools before;
    float speed;  // of the animator after the frame; 0.5 is the speed it had before
    Bools after;
    bool hintHidden;
};

TEST_F(PlayerAnimationTest, TheStickAndTheSprintStateChooseTheAnimation) {
    const AnimCase cases[] = {
        {"forward walk", 1, false, false, {false, true, false}, 1, {true, false, false}, true},
        {"forward sprint", 1, true, false, {true, false, false}, 1, {false, true, false}, true},
        {"forward sprint with no run clip",
         0.5f,
         true,
         true,
         {false, true, false},
         1.3f,
         {true, false, false},
         true},
        {"back walk leaves run as it was",
         -1,
         false,
         false,
         {false, true, false},
         1,
         {true, true, false},
         false},
        {"back walk sets only walk",
         -1,
         false,
         false,
         {false, false, false},
         1,
         {true, false, false},
         false},
        {"back sprint leaves walk as it was",
         -0.5f,
         true,
         false,
         {true, false, false},
         1,
         {true, true, false},
         false},
        {"back sprint with no run clip",
         -1,
         true,
         true,
         {false, true, false},
         1.3f,
         {true, true, false},
         false},
        {"centred stick is idle",
         0,
         true,
         false,
         {true, true, false},
         0.5f,
         {false, false, true},
         false},
        {"inside the dead zone is idle",
         0.01f,
         false,
         false,
         {true, false, false},
         0.5f,
         {false, false, true},
         false},
        {"backward dead zone edge is idle",
         -0.01f,
         false,
         false,
         {false, true, false},
         0.5f,
         {false, false, true},
         false},
    };
    for (const AnimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Build copies this into the component's Not_run during Load, so setting it later would
        // not affect the case.
        notRun = c.notRun;
        Load();
        handImage().SetActive(true);
        animator().SetBool("walk", c.before.walk);
        animator().SetBool("run", c.before.run);
        animator().SetBool("idle", c.before.idle);
        // Differs from the 1 and 1.3 that moving rows expect, so the idle rows expecting 0.5 prove
        // that idling leaves the speed alone.
        animator().speed = 0.5f;
        // Written directly, without a button press, so the animation is tested apart from the
        // rules for starting a sprint.
        move().IsRunning = c.sprinting;
        Stick(0, c.vertical);
        Frames(1);
        // The extra parentheses are needed: the preprocessor would otherwise split the macro
        // argument at the commas inside the braces.
        EXPECT_EQ((Bools{animator().GetBool("walk"), animator().GetBool("run"),
                         animator().GetBool("idle")}),
                  c.after);
        EXPECT_FLOAT_EQ(animator().speed, c.speed);
        EXPECT_EQ(!handImage().activeSelf(), c.hintHidden);
        // The raw axis is stored even when the dead zone makes the frame idle: 0.01 is kept as
        // 0.01.
        EXPECT_FLOAT_EQ(anim().moveVertical, c.vertical);
        // Input belongs to the engine, not to the scene Load rebuilds, so the stick is centred
        // before the next case settles.
        Stick(0, 0);
    }
}

struct GateCase {
    const char* name;
    bool paused;
    bool airborne;
    bool drive;
    bool readsAxis;  // moveVertical follows the stick
};

TEST_F(PlayerAnimationTest, NothingChangesWhilePausedAirborneOrNotDriven) {
    const GateCase cases[] = {
        {"paused", true, false, true, false},
        {"in the air", false, true, true, true},
        {"animation not driven", false, false, false, true},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        driveAnimator = c.drive;
        start = {0, 0.1f, 0};
        Load();
        // Lifted only after Load, which insists on a landing. One frame has to run before the
        // controller reports that it left the floor.
        if (c.airborne) {
            playerObject().transform().SetLocalPosition({0, 30, 0});
            Frames(1);
            ASSERT_FALSE(controller().isGrounded());
        }
        animator().SetBool("walk", false);
        // Run on and walk off is the reverse of what a forward stick without sprint gives, so a
        // frame that got past the gate would show in the flags.
        animator().SetBool("run", true);
        animator().SetBool("idle", false);
        animator().speed = 0.5f;
        engine.clock().SetTimeScale(c.paused ? 0.0f : 1.0f);
        Stick(0, 1);
        Frames(3);
        EXPECT_FALSE(animator().GetBool("walk"));
        EXPECT_TRUE(animator().GetBool("run"));
        EXPECT_FALSE(animator().GetBool("idle"));
        EXPECT_FLOAT_EQ(animator().speed, 0.5f);
        EXPECT_FLOAT_EQ(anim().moveVertical, c.readsAxis ? 1.0f : 0.0f);
        EXPECT_TRUE(handImage().activeSelf());
        // The next Load needs running time to let the player settle.
        engine.clock().SetTimeScale(1.0f);
        Stick(0, 0);
    }
}

TEST_F(PlayerAnimationTest, StartOfPlayClearsTalkingAndSetsThePlaybackSpeedWhenDriven) {
    for (bool drive : {true, false}) {
        SCOPED_TRACE(drive ? "driven" : "not driven");
        driveAnimator = drive;
        Load();
        EXPECT_FALSE(animator().GetBool("talking"));
        // The settling frames are idle and leave the speed as start of play set it: the fixture's
        // runMaxAnimationSpeed of 0.8 when driven, otherwise the animator's own 1.
        EXPECT_FLOAT_EQ(animator().speed, drive ? 0.8f : 1.0f);
        EXPECT_EQ(anim().player, &playerObject());
        EXPECT_EQ(anim().mainModel, &playerObject());
        // The operation by name, as other components and scripts call it.
        animator().speed = 2.0f;
        // The call reports success in both cases, but the speed planted just before is replaced
        // only when the animator is driven.
        EXPECT_TRUE(anim().CallOperation("AnimationSpeedSet"));
        EXPECT_FLOAT_EQ(animator().speed, drive ? 0.8f : 2.0f);
    }
}

}  // namespace
}  // namespace vk::playertest
