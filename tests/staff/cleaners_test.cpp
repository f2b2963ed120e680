// The automatic cleaner earned at its station, and the cleaner employee hired for cash who
// carries trash bags away.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/physics/box_collider.h"
#include "staff/cleaner_ai.h"
#include "staff/cleaning_bot_controller.h"
#include "staff_bank.h"

namespace vk::staff_test {
namespace {

// Runs the automatic cleaner and the hired cleaner employee in a whole bank scene on simulated
// time. A test sets the saved keys through Start, brings the hire about by a direct call, a
// station popup or a saved flag, and reads the result from scene objects, on-screen texts and the
// store. WaitFor covers moments that depend on walking, while fixed waits pin the exact ones.
// Bot() looks its controller up anew on each call, so no test holds a pointer to it across a
// restart.
struct Cleaners : StaffBank {
    CleaningBotController& Bot() {
        return *Object("CleaningBot").GetComponent<CleaningBotController>();
    }
    // Checks before each quarter-second step, so a condition that already holds costs no game
    // time. The check after the loop catches one met during the last step: 2.0 seconds give eight
    // steps and nine checks.
    bool WaitFor(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += 0.25) {
            if (done()) return true;
            game->Wait(0.25);
        }
        return done();
    }
};

TEST_F(Cleaners, TheAutomaticCleanerSweepsTheBatchForFiveMinutesThenParks) {
    Start(21, 2, 1000);
    // Taken before the hire, because the bot's return is measured against this place at the end.
    const Vec3 parked = Object("CleaningBot").transform().position();
    Cleaner().Hire_Cleaning_bot();
    game->Frames(2);
    EXPECT_EQ(game->store().LoadInt("CleaningBotHired"), 1);
    EXPECT_TRUE(Bot().isUnlocked);
    EXPECT_TRUE(Shown("BotTimer"));
    EXPECT_EQ(game->Text("BotTimerText"), "05:00");

    // A single delay of one second replaces the listed ones, so the batch arrives within the two
    // seconds allowed below.
    Cleaner().generateTImes = {1};
    Cleaner().GenerateTrash();
    ASSERT_TRUE(WaitFor([&] { return !Cleaner().Trash.empty(); }, 2.0));
    const float cash = Cash();
    for (GameObject* spot : Cleaner().Trash)
        EXPECT_FALSE(spot->GetComponent<BoxCollider>()->enabled()) << "not the player's to sweep";
    // The spots' colliders are off while the bot is hired, so even standing right on one must not
    // offer the button.
    StandAt(Cleaner().Trash.front()->transform().position());
    EXPECT_FALSE(Shown("Cleaning_Btn"));
    StandAt(Object("spawnPos").transform().position());

    ASSERT_TRUE(WaitFor([&] { return Cleaner().Trash.empty(); }, 120.0)) << "swept them all";
    ASSERT_TRUE(WaitFor([&] { return Cleaner().Cleaned; }, 1.0)) << "the bank is clean after";
    EXPECT_EQ(Bot().spotsSwept(), 10);
    EXPECT_FLOAT_EQ(Cash(), cash) << "its sweeping pays nothing";

    // The rest of the five minutes, shortened: a hire of 12 seconds counts down the same way.
    Bot().unlockDuration = 12.0f;
    // The new duration has to be set before this call, which starts the countdown from it.
    Bot().InitializeAfterHire();
    game->Frames(1);
    EXPECT_EQ(game->Text("BotTimerText"), "00:12");
    ASSERT_TRUE(WaitFor([&] { return game->Text("BotTimerText") == "00:01"; }, 13.0));
    ASSERT_TRUE(WaitFor([&] { return !Shown("BotTimer"); }, 2.0));
    EXPECT_TRUE(Bot().isUnlocked) << "it walks back before it is let go";
    // The timer vanishes when the time is up, but the bot stays unlocked until it has walked back,
    // so the two ends are waited for separately.
    ASSERT_TRUE(WaitFor([&] { return !Bot().isUnlocked; }, 60.0));
    const Vec3 at = Object("CleaningBot").transform().position();
    // Distance on the floor only, height left out. Being 0.5 off on both axes gives about 0.71 and
    // passes; 0.6 on both gives about 0.85 and fails.
    EXPECT_LT(std::hypot(at.x - parked.x, at.z - parked.z), 0.8f);
    EXPECT_FALSE(Cleaner().hired);
    // A flag left at 1 would bring the bot back unlocked at the next start, as the restart test
    // shows.
    EXPECT_EQ(game->store().LoadInt("CleaningBotHired"), 0);
    EXPECT_TRUE(Shown("CleaningBotStation"));
}

TEST_F(Cleaners, ARestartDuringAHireGrantsAFullFiveMinutes) {
    Start(21, 2, 1000, [](MemoryStore& s) { s.StoreInt("CleaningBotHired", 1); });
    game->Wait(20.0);
    // Start has already run half a second, so about 279.5 of the 300 seconds remain. Reading 04:40
    // and not 04:39 shows that the text doesn't cut the fraction off.
    EXPECT_EQ(game->Text("BotTimerText"), "04:40");
    game->Restart();
    game->Frames(2);
    EXPECT_TRUE(Bot().isUnlocked);
    EXPECT_EQ(game->Text("BotTimerText"), "05:00");
}

TEST_F(Cleaners, TheEmployeeNeedsMoreCashThanItsPrice) {
    struct Case {
        int cash;
        bool hired;
    };
    // The two sides of the limit: exactly 5000 is refused and stays whole, while 5001 hires and
    // leaves 1.
    for (const Case c : {Case{5000, false}, Case{5001, true}}) {
        SCOPED_TRACE(c.cash);
        Start(21, 2, c.cash);
        ASSERT_FALSE(Shown("CleanerEmployee"));
        StandAt(Object("CleanerStation").transform().position());
        ASSERT_TRUE(Shown("CleanerHirePopup"));
        ASSERT_TRUE(game->Press("CleanerHirePopup/HireBtn"));
        EXPECT_EQ(Trash().isEmployeHired, c.hired);
        EXPECT_EQ(Shown("CleanerEmployee"), c.hired);
        EXPECT_EQ(Shown("shop"), !c.hired) << "too little cash opens the shop";
        EXPECT_EQ(game->store().LoadInt("CleanerEmployeeHired"), c.hired ? 1 : 0);
        EXPECT_FLOAT_EQ(Cash(), c.hired ? 1.0f : 5000.0f);
        if (!c.hired) continue;
        ASSERT_TRUE(game->Press("CleanerHirePopup/HireBtn"));
        EXPECT_FLOAT_EQ(Cash(), 1.0f) << "a second press hires and charges nothing";
    }
}

TEST_F(Cleaners, TheEmployeeWalksItsRouteAndCarriesTheOldestBagAway) {
    Start(21, 2, 9000, [](MemoryStore& s) { s.StoreInt("CleanerEmployeeHired", 1); });
    ASSERT_TRUE(Shown("CleanerEmployee"));
    auto* cleaner = Object("CleanerEmployee").GetComponent<CleanerAI>();
    // Bags scattered one a second while it walks between two points.
    ASSERT_TRUE(WaitFor([&] { return !cleaner->patrolling(); }, 60.0));
    ASSERT_TRUE(WaitFor([&] { return cleaner->patrolling(); }, 4.0));
    Trash().SpawnObjectsWithDelay(3, Vec3(6.0f, 0.0f, 4.0f));
    game->Frames(1);
    EXPECT_EQ(Trash().trashList.size(), 1u) << "the first bag at once";
    // The bags come at about 0, 1 and 2 seconds, so 2.1 seconds take in the third.
    game->Wait(2.1);
    ASSERT_EQ(Trash().trashList.size(), 3u);
    for (GameObject* bag : Trash().trashList)
        EXPECT_EQ(bag->layer, GameManager::kDefaultLayer) << "the employee's, not the player's";
    const GameObject* oldest = Trash().trashList.front();
    const GameObject* newest = Trash().trashList.back();
    // Kept now because destPoint moves on at arrival. The remainder below wraps the route: with
    // four waypoints, index 3 is followed by 0.
    const int heading = cleaner->destPoint;
    ASSERT_TRUE(WaitFor([&] { return !cleaner->patrolling(); }, 60.0)) << "reaches its point";
    EXPECT_EQ(cleaner->destPoint, (heading + 1) % static_cast<int>(cleaner->waypoints.size()));
    EXPECT_EQ(Trash().trashList.size(), 3u) << "it cleans for three seconds first";
    game->Wait(3.2);
    ASSERT_EQ(Trash().trashList.size(), 2u);
    // Only the addresses are compared, so it doesn't matter whether the removed bag still exists.
    EXPECT_NE(Trash().trashList.front(), oldest);
    EXPECT_EQ(Trash().trashList.back(), newest);
    EXPECT_TRUE(cleaner->patrolling()) << "and walks on";
}

TEST_F(Cleaners, BagsWithoutTheEmployeeStayForThePlayer) {
    Start(21, 2, 9000);
    Trash().SpawnObject(Vec3(4.0f, 0.0f, 4.0f));
    ASSERT_EQ(Trash().trashList.size(), 1u);
    EXPECT_EQ(Trash().trashList.front()->layer, GameManager::kInteractableLayer);
    // Called directly, as if a cleaning stop had just ended; without a hired employee it must
    // leave the list alone.
    Trash().removeTrash();
    EXPECT_EQ(Trash().trashList.size(), 1u) << "nobody carries it away";
}

TEST_F(Cleaners, SavedHireFlagsThatAreNotCountsReadAsNone) {
    Start(21, 2, 9000, [](MemoryStore& s) {
        // One value has the right type but is below zero; the other would equal 1 but is stored as
        // a float. Both must count as not hired, each with its own log line.
        s.StoreInt("CleaningBotHired", -1);
        s.StoreFloat("CleanerEmployeeHired", 1.0f);
    });
    EXPECT_FALSE(Bot().isUnlocked);
    EXPECT_FALSE(Trash().isEmployeHired);
    EXPECT_TRUE(game->Logged("Saved CleaningBotHired is -1, below 0; read as none."));
    EXPECT_TRUE(game->Logged("Saved CleanerEmployeeHired is not a number; read as none."));
}

}  // namespace
}  // namespace vk::staff_test
