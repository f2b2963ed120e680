// Sweeping the bank: the two onboarding spots of the first day, the daily batch and what the
// day end charges for dirt left behind.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/store_purchase.h"
#include "platform/core/object_template.h"
#include "platform/physics/box_collider.h"
#include "staff_bank.h"

namespace vk::staff_test {
namespace {

// Plays the sweeping of dirt as the player does it: step on a spot, press the clean button, wait
// out the sweep, then compare cash, vault, level points and the clean flags with values read
// beforehand. Generated batches come through BatchNow, which brings them early and lays them out
// so that a press meets a single spot. DayCharge builds on this to move the clock to closing time
// and read what the day end takes. Its helpers have an order: ToTenPm must bring up the end-day
// button before EndDay can press it.
struct Sweeping : StaffBank {
    Vec3 SpotAt(std::string_view path) { return Object(path).transform().position(); }
    int Step() { return scene().Instance<storePurchase>()->OnBoardingNumber; }
    GameManager& Gm() { return *scene().Instance<GameManager>(); }
    // Returns a copy, so a test can keep the full batch and walk through it while sweeping shrinks
    // the manager's own list.
    std::vector<GameObject*> Batch() { return Cleaner().Trash; }
    // Today's batch at once (the listed delays have a test of their own).
    void BatchNow() {
        Cleaner().generateTImes = {1};
        Cleaner().GenerateTrash();
        game->Wait(1.2);
        // Random spots may overlap, and one press then sweeps both; laid out apart, each
        // press sweeps one.
        int i = 0;
        for (GameObject* spot : Batch()) {
            // Two rows of five, 3 apart in x and 4 apart in z. Spot 7 has column 7 % 5 = 2, so it
            // goes to x = -7 + 6 = -1 in the second row, z = -4.
            spot->transform().SetPosition(
                Vec3(-7.0f + 3.0f * static_cast<float>(i % 5), 0.012f, i < 5 ? -8.0f : -4.0f));
            ++i;
        }
        // Lets the scene run with the spots in their new places before a test puts the player on
        // one.
        game->Frames(2);
    }
};

TEST_F(Sweeping, TheOnboardingSpotsSweepInOrderPayAndOpenTheTicketMachine) {
    Start(1, 1, 150);
    ASSERT_EQ(Step(), 1);
    ASSERT_TRUE(Gm().Clean);
    EXPECT_FALSE(Shown("Cleaning_Btn"));

    StandAt(SpotAt("Cleaning/DirtSpot1"));
    EXPECT_TRUE(Shown("Cleaning_Btn")) << "standing on the spot offers the clean button";
    EXPECT_TRUE(Shown("Cleaning_Btn/Hint")) << "the first time with its hint";
    // The hint is remembered in the save, which is why the second spot is offered without it.
    EXPECT_EQ(game->store().LoadInt("Cleaning"), 1);

    // Read before the press, so the later differences hold the pay of this sweep alone.
    const float cash = Cash();
    const int vault = Vault().Money;
    const float points = LevelPoints();
    ASSERT_TRUE(game->Press("Cleaning_Btn"));
    EXPECT_FALSE(Shown("Cleaning_Btn"));
    EXPECT_FALSE(Shown("PlayerCam"));
    EXPECT_TRUE(Shown("Cleaning/DirtSpot1/SpotCamera"));
    EXPECT_TRUE(Shown("Cleaning/DirtSpot1/Broom"));

    // The pieces go 1, 2, 0 at 1.15, 2.3 and 3.5 seconds.
    struct Piece {
        double at;
        bool shown0, shown1, shown2;
    };
    const Piece timeline[] = {{1.0, true, true, true},
                              {1.3, true, false, true},
                              {2.45, true, false, false},
                              {3.65, false, false, false}};
    double now = 0.0;
    for (const Piece& p : timeline) {
        // The times count from the press, so each wait is only the gap since the previous row:
        // 1.0, 0.3, 1.15 and 1.2 seconds, 3.65 in all.
        game->Wait(p.at - now);
        now = p.at;
        EXPECT_EQ(Shown("Cleaning/DirtSpot1/Dirt0"), p.shown0) << "at " << p.at;
        EXPECT_EQ(Shown("Cleaning/DirtSpot1/Dirt1"), p.shown1) << "at " << p.at;
        EXPECT_EQ(Shown("Cleaning/DirtSpot1/Dirt2"), p.shown2) << "at " << p.at;
        EXPECT_FLOAT_EQ(Cash(), cash) << "nothing is paid before the end at " << p.at;
    }
    // Brings the total to 4.15 seconds. The last piece is gone by 3.65, but pay and the player's
    // camera are looked for only now.
    game->Wait(0.5);
    EXPECT_TRUE(Shown("PlayerCam"));
    EXPECT_FALSE(Shown("Cleaning/DirtSpot1/Broom"));
    EXPECT_FLOAT_EQ(Cash(), cash + 100.0f);
    EXPECT_EQ(Vault().Money, vault + 100);
    EXPECT_FLOAT_EQ(LevelPoints(), points + 10.0f);
    EXPECT_EQ(Cleaning::CleanCount(scene()), 1);
    EXPECT_EQ(Step(), 1) << "one spot is not the bank";
    EXPECT_TRUE(Gm().Check) << "the ticket machine waits for the second spot";

    StandAt(SpotAt("Cleaning/DirtSpot2"));
    EXPECT_FALSE(Shown("Cleaning_Btn/Hint")) << "the hint comes once";
    ASSERT_TRUE(game->Press("Cleaning_Btn"));
    game->Wait(4.1);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(game->store().LoadInt("Clean"), 1);
    EXPECT_FALSE(Gm().Clean);
    EXPECT_FALSE(Gm().Check);
    EXPECT_TRUE(Cleaner().Cleaned);
    EXPECT_EQ(game->Text("CurrentTaskText"), "Unlock Ticket Machine");
    EXPECT_FLOAT_EQ(Cash(), cash + 200.0f) << "the step itself pays no bonus";
    // Two sweeps at 10 points make 20; the other 100 come from completing the onboarding step,
    // which adds points but no cash.
    EXPECT_FLOAT_EQ(LevelPoints(), points + 120.0f);
    EXPECT_FALSE(Shown("Cleaning/DirtSpot2")) << "the last spot is put away";
    EXPECT_EQ(Object("TokenMachine").tag, "Target");
}

TEST_F(Sweeping, PressingTwiceOrFromASweptSpotSweepsNothingMore) {
    Start(1, 1, 150);
    StandAt(SpotAt("Cleaning/DirtSpot1"));
    ASSERT_TRUE(game->Press("Cleaning_Btn"));
    auto* spot = Object("Cleaning/DirtSpot1").GetComponent<Cleaning>();
    // The button is hidden during a sweep, so the second press is made by calling the spot
    // directly. A second sweep started here would show up in the count below.
    spot->Cleaing();  // a second press while sweeping
    game->Wait(4.2);
    EXPECT_EQ(Cleaning::CleanCount(scene()), 1);
    // Read after the first spot has paid. If that spot were still answering the button, the next
    // press would bring 200 and not 100.
    const float cash = Cash();
    StandAt(SpotAt("Cleaning/DirtSpot2"));
    ASSERT_TRUE(game->Press("Cleaning_Btn"));
    game->Wait(4.2);
    EXPECT_FLOAT_EQ(Cash(), cash + 100.0f) << "only the spot stood on is swept and paid";
}

TEST_F(Sweeping, NoBatchOnTheFirstDayOneOfTenLaterAtAListedMoment) {
    struct Case {
        int day;
        bool batch;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        Start(21, c.day, 1000);
        const int delay = Cleaner().GenerateTime;
        EXPECT_EQ(Cleaner().batchPending(), c.batch);
        // Start has already used half a second. With a delay of 50 this wait ends near 49.5, just
        // before the batch, and the 1.5 seconds below end near 51, just after it.
        game->Wait(c.batch ? delay - 1.0 : 1.0);
        if (c.batch) {
            EXPECT_TRUE(Batch().empty()) << "not before its moment";
            game->Wait(1.5);
        }
        ASSERT_EQ(Batch().size(), c.batch ? 10u : 0u);
        if (!c.batch) continue;
        EXPECT_TRUE(delay == 50 || delay == 100 || delay == 150) << delay;
        EXPECT_FALSE(Cleaner().Cleaned);
        // Places are random, so the test checks the floor area they must fall in and not exact
        // points.
        for (GameObject* spot : Batch()) {
            const Vec3 p = spot->transform().position();
            EXPECT_EQ(spot->tag, "Trash");
            EXPECT_TRUE(spot->activeInHierarchy());
            EXPECT_GE(p.x, -8.0f);
            EXPECT_LE(p.x, 8.0f);
            EXPECT_GE(p.z, -9.5f);
            EXPECT_LE(p.z, -1.5f);
            EXPECT_TRUE(spot->GetComponent<BoxCollider>()->enabled());
        }
    }
}

TEST_F(Sweeping, AGeneratedSpotPaysAndTheLastOneCleansTheBank) {
    Start(21, 2, 1000);
    BatchNow();
    ASSERT_EQ(Batch().size(), 10u);
    const std::vector<GameObject*> batch = Batch();
    const float cash = Cash();
    for (std::size_t i = 0; i < batch.size(); ++i) {
        StandAt(batch[i]->transform().position());
        ASSERT_TRUE(Shown("Cleaning_Btn")) << "spot " << i;
        EXPECT_TRUE(Shown("Cleaning_Btn/Hint")) << "a batch spot always shows the hint";
        ASSERT_TRUE(game->Press("Cleaning_Btn"));
        game->Wait(4.1);
        // After the first spot, i = 0 leaves 10 - 0 - 1 = 9. The clean flag may turn true only at
        // i = 9, when the list is empty.
        EXPECT_EQ(Batch().size(), batch.size() - i - 1);
        EXPECT_EQ(Cleaner().Cleaned, i + 1 == batch.size());
    }
    EXPECT_FLOAT_EQ(Cash(), cash + 1000.0f);
}

TEST_F(Sweeping, YesterdaysLeftoversGoWhenTodaysBatchComes) {
    Start(21, 2, 1000);
    BatchNow();
    const std::vector<GameObject*> old = Batch();
    ASSERT_EQ(old.size(), 10u);
    BatchNow();
    ASSERT_EQ(Batch().size(), 10u);
    // The old spots are read through pointers kept from before the second batch, which relies on
    // leftovers being switched off while their objects still exist.
    for (GameObject* spot : old) EXPECT_FALSE(spot->activeInHierarchy());
    for (GameObject* spot : Batch()) EXPECT_TRUE(spot->activeInHierarchy());
}

struct DayCharge : Sweeping {
    // The clock at 10:00 PM and the queues empty: the end-day button is offered.
    void ToTenPm() {
        auto* day = scene().Instance<TimerAndHealthManager>();
        // Both fields describe the same moment, one in minutes and one as a share of the
        // 720-minute day. One minute short of the end lets the clock reach closing time by itself
        // during the wait.
        day->timeInMinutes = 719.0f;
        day->currentTime = 719.0f / 720.0f;
        game->Wait(0.4);
        // Customers still queued leave by the evening's video.
        if (!Shown("b_EndDay")) {
            // A failed ASSERT leaves only this helper, and the test that called it carries on.
            ASSERT_TRUE(game->Press("b_instant_dayend"));
            game->Wait(0.5);
        }
    }
    void EndDay() {
        ASSERT_TRUE(game->Press("b_EndDay"));
        game->Wait(1.1);
    }
};

TEST_F(DayCharge, ADirtySpotLeftCostsAHundredACleanDayNothing) {
    struct Case {
        const char* name;
        int sweep;  // spots of the batch swept before the day ends
        int charged;
    };
    // The charge is flat, not per spot: ten spots left cost 100 and a single one left costs the
    // same.
    for (const Case c :
         {Case{"none swept", 0, 100}, Case{"nine of ten", 9, 100}, Case{"all swept", 10, 0}}) {
        SCOPED_TRACE(c.name);
        Start(21, 2, 3000);
        BatchNow();
        const std::vector<GameObject*> batch = Batch();
        ASSERT_EQ(batch.size(), 10u);
        for (int i = 0; i < c.sweep; ++i) {
            StandAt(batch[static_cast<std::size_t>(i)]->transform().position());
            ASSERT_TRUE(game->Press("Cleaning_Btn"));
            game->Wait(4.1);
        }
        StandAt(Object("spawnPos").transform().position());
        ToTenPm();
        // Read after sweeping and after the clock has moved, so the pay for swept spots, up to
        // 1000, stays out of the comparison.
        const float cash = Cash();
        const int vault = Vault().Money;
        EndDay();
        EXPECT_EQ(game->Text("summaryCleaningText"), "Cleaning: $" + std::to_string(c.charged));
        EXPECT_FLOAT_EQ(Cash(), cash - static_cast<float>(c.charged));
        EXPECT_EQ(Vault().Money, vault - c.charged);
    }
}

TEST_F(DayCharge, ARestartWithNoDirtInSightIsNotCharged) {
    // Onboarding is saved as done and day 1 brings no batch, so the day end finds nothing to
    // charge for.
    Start(21, 1, 3000);
    ToTenPm();
    const float cash = Cash();
    EndDay();
    EXPECT_EQ(game->Text("summaryCleaningText"), "Cleaning: $0");
    EXPECT_FLOAT_EQ(Cash(), cash);
}

}  // namespace
}  // namespace vk::staff_test
