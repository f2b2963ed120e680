/*
 * Tests of player movement on the fixture's floor: sprint rules, heading, footsteps, the joystick
 * hint, falling off an edge and a missing controller. Input set through the fixture is read by the
 * next frame, and only a grounded frame acts on it, so tests either settle the player with Load or
 * check ground contact themselves. The scene is rebuilt by each Load, while input and the saved
 * store outlive it, so looping tests centre the stick after each case. The two randomised tests
 * compare each frame with a small model computed beside the engine.
 */
#include <cmath>
#include <random>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/type_info.h"
#include "player_move_fixture.h"

namespace vk::playertest {
namespace {

using PlayerMoveTest = PlayerScene;

// One frame's input: the stick's vertical axis and what happens to the sprint button.
enum class Btn { Keep, Down, Up, Tap };
// The stick and button change together before the first frame, then hold for the given number of
// frames.
struct Step {
    float vertical;
    Btn sprint;
    int frames;
};

struct SprintCase {
    const char* name;
    std::vector<Step> steps;
    bool running;
    float speed;
};

TEST_F(PlayerMoveTest, SprintStartsOnlyFromAForwardPressAndEveryReleaseWalks) {
    const SprintCase cases[] = {
        {"press while walking forward", {{1, Btn::Keep, 2}, {1, Btn::Down, 2}}, true, kRun},
        {"press then release",
         {{1, Btn::Keep, 2}, {1, Btn::Down, 2}, {1, Btn::Up, 2}},
         false,
         kWalk},
        {"held while standing, then forward", {{0, Btn::Down, 2}, {1, Btn::Keep, 5}}, false, kWalk},
        {"press while backing", {{-1, Btn::Keep, 2}, {-1, Btn::Down, 2}}, false, kWalk},
        {"tap between two frames", {{1, Btn::Keep, 2}, {1, Btn::Tap, 3}}, false, kWalk},
        {"ignored press released", {{0, Btn::Down, 2}, {1, Btn::Up, 2}}, false, kWalk},
    };
    for (const SprintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        for (const Step& s : c.steps) {
            Stick(0, s.vertical);
            // A tap passes through both lines with no frame between them, so press and release
            // reach the same frame and the player must end up walking.
            if (s.sprint == Btn::Down || s.sprint == Btn::Tap) Sprint(true);
            if (s.sprint == Btn::Up || s.sprint == Btn::Tap) Sprint(false);
            Frames(s.frames);
        }
        EXPECT_EQ(move().IsRunning, c.running);
        EXPECT_FLOAT_EQ(move().Walkspeed, c.speed);
        // The ground speed follows from the next grounded frame.
        Frames(1);
        const Vec3 v = controller().velocity();
        EXPECT_NEAR(std::hypot(v.x, v.z), c.speed, 0.05f);
        Stick(0, 0);
        // A button still held would give the next case no fresh press, so it is let go and two
        // frames run to take in the release.
        Sprint(false);
        Frames(2);
    }
}

// Sprinting is kept in two places: the IsRunning flag, and Walkspeed, which holds the running
// speed meanwhile. The release has to restore the speed without relying on the flag.
TEST_F(PlayerMoveTest, AReleaseRestoresTheWalkingSpeedEvenWhenTheSprintFlagWasCleared) {
    Load();
    Stick(0, 1);
    Frames(2);
    Sprint(true);
    Frames(2);
    ASSERT_FLOAT_EQ(move().Walkspeed, kRun);
    // Another component ends the sprint state through the property, leaving the speed.
    const FieldInfo* sprint = TypeOf<PlayerMove>().FindField("Sprint");
    ASSERT_NE(sprint, nullptr);
    // Setting the property by name clears IsRunning but leaves Walkspeed at 6, so the two now
    // disagree until the button is released.
    ASSERT_TRUE(sprint->set(move(), Value(false)));
    EXPECT_FALSE(move().IsRunning);
    EXPECT_FLOAT_EQ(move().Walkspeed, kRun);
    Sprint(false);
    Frames(1);
    EXPECT_FLOAT_EQ(move().Walkspeed, kWalk);
    EXPECT_FLOAT_EQ(move().speedTemp, kWalk);
}

struct DirectionCase {
    const char* name;
    Vec3 euler;  // of the character
    float horizontal, vertical;
    // A unit vector; the test multiplies it by the walking speed to get the expected travel.
    Vec3 direction;  // expected ground direction
};

TEST_F(PlayerMoveTest, TheStickMovesRelativeToTheCharactersHeadingAlongTheGround) {
    const DirectionCase cases[] = {
        {"forward facing +z", {0, 0, 0}, 0, 1, {0, 0, 1}},
        {"forward facing +x", {0, 90, 0}, 0, 1, {1, 0, 0}},
        {"back facing +x", {0, 90, 0}, 0, -1, {-1, 0, 0}},
        {"sideways facing +z", {0, 0, 0}, 1, 0, {1, 0, 0}},
        // A camera turn can leave the character pitched; it still walks level at full speed.
        {"forward while pitched up", {330, 90, 0}, 0, 1, {1, 0, 0}},
        {"forward while pitched down", {40, 180, 0}, 0, 1, {0, 0, -1}},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        startEuler = c.euler;
        Load();
        const Vec3 from = position();
        Stick(c.horizontal, c.vertical);
        // Sixty frames make about one second, so the distance equals the speed. Facing +x with the
        // stick forward, the player should move by (3, 0, 0), well inside the floor's edge at 10.
        Frames(60);
        const Vec3 moved = position() - from;
        EXPECT_NEAR(moved.x, c.direction.x * kWalk, 0.1f);
        EXPECT_NEAR(moved.z, c.direction.z * kWalk, 0.1f);
        EXPECT_NEAR(moved.y, 0.0f, 0.01f);
        EXPECT_TRUE(controller().isGrounded());
        Stick(0, 0);
    }
}

// Turned between frames, by any amount or not at all, the player walks along its heading of
// that very frame.
TEST_F(PlayerMoveTest, EachFrameWalksAlongThatFramesHeading) {
    Load();
    // The fixed seed gives the same turns on every run, so a failing frame number can be
    // reproduced.
    std::mt19937 rng{3};
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    Vec3 euler(0.0f);
    int turns = 0;
    int compared = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // One draw in three turns the player level, one turns and pitches it, and one keeps the
        // last heading, which covers frames without any turn.
        const unsigned r = rng() % 3;
        if (r == 0) {
            euler = Vec3(0.0f, angle(rng), 0.0f);
            ++turns;
        } else if (r == 1) {
            euler = Vec3(frame % 2 ? 20.0f : 340.0f, angle(rng), 0.0f);  // pitched by a camera
            ++turns;
        }
        playerObject().transform().SetEulerAngles(euler);
        // The plain computation from the rotation the frame starts with (the camera may turn
        // the player again after it has walked).
        const Quat level =
            EulerToQuat(0.0f, QuatToEuler(playerObject().transform().rotation()).y, 0.0f);
        // The vertical axis is never zero, so each frame has a direction to walk. The diagonal is
        // not normalised: at heading 0 with both axes at 1 and speed 3 the expected vector is (3,
        // 0, 3), about 4.24 long. Even at that speed 120 frames cover some 8.5 units, short of the
        // floor's edge.
        const float h = frame % 4 == 0 ? 0.0f : 1.0f;
        const float v = frame % 3 == 0 ? -1.0f : 1.0f;
        Stick(h, v);
        // Only a grounded frame takes the stick (one in the air keeps its speed).
        const bool grounded = controller().isGrounded();
        Frames(1);
        if (!grounded) continue;
        ++compared;
        const Vec3 expected = level * Vec3(h, 0.0f, v) * move().Walkspeed;
        // Compared exactly, not within a tolerance, so the expected value must use the same order
        // of operations as the movement code: rotate first, then scale.
        EXPECT_EQ(move().moveDirection.x, expected.x) << "frame " << frame;
        EXPECT_EQ(move().moveDirection.z, expected.z) << "frame " << frame;
    }
    // These two counts keep the test from passing emptily, for example if the player were hardly
    // ever grounded and nearly every frame were skipped.
    EXPECT_GT(turns, 40);
    EXPECT_GT(compared, 60);
    Stick(0, 0);
}

struct FootstepCase {
    const char* name;
    int soundPref;  // "SoundOnPref": 0 is on
    bool sourceOnBefore;
    // Only the vertical axis counts for the sound: a full sideways push expects the source off
    // although the player moves.
    float horizontal, vertical;
    bool sourceOn;
};

TEST_F(PlayerMoveTest, TheFootstepSourceFollowsTheVerticalAxisAndTheSoundSetting) {
    const FootstepCase cases[] = {
        {"forward", 0, false, 0, 1, true},
        {"backward", 0, false, 0, -0.4f, true},
        {"fully sideways counts as standing", 0, true, 1, 0, false},
        {"standing", 0, true, 0, 0, false},
        {"forward with sound off", 1, false, 0, 1, false},
        {"backward with sound off", 1, false, 0, -1, false},
        {"standing with sound off still switches off", 1, true, 0, 0, false},
    };
    for (const FootstepCase& c : cases) {
        SCOPED_TRACE(c.name);
        store.StoreInt("SoundOnPref", c.soundPref);
        Load();
        // Set after Load, because the settling frames have a centred stick and would switch the
        // source off again.
        steps().SetEnabled(c.sourceOnBefore);
        Stick(c.horizontal, c.vertical);
        Frames(3);
        EXPECT_EQ(steps().enabled(), c.sourceOn);
        EXPECT_EQ(steps().isPlaying(), c.sourceOn) << "the looping clip plays while switched on";
        Stick(0, 0);
    }
}

TEST_F(PlayerMoveTest, TheJoystickHintShowsUntilTheFirstForwardPushOnTheGround) {
    // Starting in the air: pushing forward before landing does not count.
    start = {0, 3, 0};
    // Loaded directly because the Load helper runs settling frames and fails unless the player has
    // landed.
    ASSERT_TRUE(engine.scenes().LoadScene("Walk"));
    Stick(0, 1);
    Frames(2);
    EXPECT_TRUE(hand().activeSelf()) << "shown at the start of play while not onboarded";
    EXPECT_FALSE(store.Contains("Joystick_onboard"));
    Stick(0, -1);
    // Falling 3 units at 20 per second squared takes about 0.55 seconds, some 33 frames, so 60
    // cover the landing and leave frames of backing on the ground.
    Frames(60);
    ASSERT_TRUE(controller().isGrounded());
    EXPECT_TRUE(hand().activeSelf()) << "backing is not the onboarding push";
    EXPECT_FALSE(store.Contains("Joystick_onboard"));

    Stick(0, 0.2f);
    Frames(1);
    EXPECT_FALSE(hand().activeSelf());
    EXPECT_EQ(store.LoadInt("Joystick_onboard", 0), 1);

    // Never again once saved.
    Stick(0, 0);
    // The store still holds the flag, so this fresh start of play must leave the hint hidden.
    start = {0, 0.1f, 0};
    Load();
    EXPECT_FALSE(hand().activeSelf());
}

// The sound setting and the joystick flag change in the store between frames, in every order,
// and each grounded frame acts on what the store holds at that frame.
TEST_F(PlayerMoveTest, EachFrameActsOnTheSavedSettingsOfThatFrame) {
    Load();
    std::mt19937 rng(3);
    // The model starts from the settled state, then is carried forward frame by frame beside the
    // real objects.
    bool sourceOn = steps().enabled();
    bool hintShown = hand().activeSelf();
    int forwardFrames = 0;
    for (int frame = 0; frame < 600; ++frame) {
        switch (rng() % 6) {
            case 0:
                // Draws 0, 1 or 2: only 0 means on, so 2 must act like 1. A deleted key reads as
                // the default 0, which is on again.
                store.StoreInt("SoundOnPref", static_cast<int>(rng() % 3));
                break;
            case 1:
                store.DeleteKey("SoundOnPref");
                break;
            case 2:
                store.StoreInt("Joystick_onboard", static_cast<int>(rng() % 2));
                break;
            case 3:
                store.DeleteKey("Joystick_onboard");
                break;
            default:
                break;
        }
        const float vertical = static_cast<float>(static_cast<int>(rng() % 3) - 1);
        Stick(0, vertical);
        // Both settings are read before the frame, because the frame itself may write the joystick
        // flag.
        const bool soundOn = store.LoadInt("SoundOnPref", 0) == 0;
        const bool onboarded = store.LoadInt("Joystick_onboard", 0) != 0;
        Frames(1);
        ASSERT_TRUE(controller().isGrounded());
        // Standing switches the source off whatever the setting, and moving with sound on switches
        // it on. Moving with sound off changes nothing: if the setting becomes 1 in the middle of
        // a walk, the source stays on until the stick is centred.
        if (vertical == 0.0f) {
            sourceOn = false;
        } else if (soundOn) {
            sourceOn = true;
        }
        // Nothing in the model turns the hint back on. Clearing the saved flag during play only
        // makes the next forward push save it again, since the hint is shown at start of play.
        if (vertical > 0.0f && !onboarded) {
            hintShown = false;
            ++forwardFrames;
            ASSERT_EQ(store.LoadInt("Joystick_onboard", 0), 1) << "frame " << frame;
        }
        ASSERT_EQ(steps().enabled(), sourceOn) << "frame " << frame;
        ASSERT_EQ(hand().activeSelf(), hintShown) << "frame " << frame;
        // Keep it on the floor.
        playerObject().transform().SetPosition({0.0f, position().y, 0.0f});
    }
    EXPECT_GT(forwardFrames, 10) << "the flag was cleared and pushed again often";
}

TEST_F(PlayerMoveTest, WalkingOffALedgeKeepsTheHorizontalSpeedAndFallsUnderGravity) {
    // One unit from the edge at z = 10, about a third of a second at walking speed, so the
    // 120-frame limit is ample.
    start = {0, 0.1f, 9.0f};
    Load();
    Stick(0, 1);
    int frames = 0;
    while (controller().isGrounded() && frames++ < 120) Frames(1);
    ASSERT_FALSE(controller().isGrounded()) << "never left the floor";
    // Letting go of the stick in the air changes nothing until the player lands.
    Stick(0, 0);
    Frames(1);
    const float dt = Clock::kFixedStep;
    // Baseline for the per-frame comparison, taken once the player is already falling so that the
    // step off the edge does not count.
    float lastFall = controller().velocity().y;
    for (int i = 0; i < 60 && !controller().isGrounded(); ++i) {
        Frames(1);
        const Vec3 v = controller().velocity();
        if (controller().isGrounded()) break;
        EXPECT_NEAR(v.z, kWalk, 1e-3f) << "frame " << i;
        EXPECT_NEAR(v.x, 0.0f, 1e-3f);
        // Each frame in the air adds the same amount of downward speed, gravity of 20 times the
        // fixed step.
        EXPECT_NEAR(v.y - lastFall, -20.0f * dt, 1e-3f) << "frame " << i;
        lastFall = v.y;
    }
    // Sixty frames at that rate give roughly 20 downward. The lower floor lies 40 units below, so
    // the player is still falling when the loop ends.
    EXPECT_LT(lastFall, -15.0f) << "about a second of free fall";
    // Landing takes the stick again: it is centred, so the player stands.
    for (int i = 0; i < 120 && !controller().isGrounded(); ++i) Frames(1);
    ASSERT_TRUE(controller().isGrounded());
    // The first grounded frame reads the centred stick, and its effect is checked after the
    // second.
    Frames(2);
    EXPECT_NEAR(glm::length(controller().velocity()), 0.0f, 0.5f);
    EXPECT_NEAR(move().moveDirection.z, 0.0f, 1e-6f);
}

TEST_F(PlayerMoveTest, WithoutACapsuleMoverThePlayerStandsAndSaysWhy) {
    Load();
    Stick(0, 1);
    engine.scene()->Destroy(controller());
    // One frame passes before the position is taken, so the comparison covers only frames that
    // began without the controller.
    Frames(1);
    const Vec3 at = position();
    Frames(5);
    EXPECT_EQ(position(), at);

    // This object never had a controller, unlike the player, which lost one during play. The
    // logged message must name the object it concerns.
    GameObject& lone = engine.scene()->Spawn("Lone");
    lone.AddComponent<PlayerMove>();
    Frames(3);
    EXPECT_EQ(lone.transform().position(), Vec3(0.0f));
    EXPECT_TRUE(logged.Contains("PlayerMove on Lone: no CharacterController."));
}

}  // namespace
}  // namespace vk::playertest
