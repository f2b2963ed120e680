/*
 * Presses and releases the scan pad and checks the progress, the sound, the staff doors and the
 * onboarding that follows a completed scan. LoadAt sets the onboarding step and must run before
 * the pad is used; Hold then presses for the given seconds, and with false it leaves the pad
 * pressed. Progress is a fraction that 3 s of holding fills. At the full mark Scan turns true and
 * starts a chain of timed steps, which the tests follow with Wait.
 */
#include <gtest/gtest.h>

#include "scanner_bank.h"

namespace vk::doors_test {
namespace {

using Scanner = ScannerBank;

TEST_F(Scanner, HoldingFillsAndLettingGoDrainsAtTheSameRate) {
    LoadAt(10);
    EXPECT_EQ(scanText(), "SCAN ID");
    EXPECT_FALSE(Shown("ScanImage"));

    Hold(2.0f, false);
    EXPECT_EQ(scanText(), "MATCHING...");
    EXPECT_TRUE(Shown("ScanImage"));
    EXPECT_NEAR(scanner().fillAmount, 2.0f / 3.0f, 0.01f);
    EXPECT_NEAR(fill(), scanner().fillAmount, 1e-6f);

    pad().PointerUp();
    EXPECT_EQ(scanText(), "MATCH NOT FOUND");
    EXPECT_FALSE(Shown("ScanImage"));
    Wait(1.0f);
    // Two seconds of holding gave 2/3, and one second of release takes back 1/3.
    EXPECT_NEAR(scanner().fillAmount, 1.0f / 3.0f, 0.01f);
    EXPECT_NEAR(fill(), scanner().fillAmount, 1e-6f) << "the bar kept the held progress";
    EXPECT_FALSE(scanner().Scan);

    // From 1/3 the scan needs 2 s more. After 1.9 s it stands near 0.97, and the further 0.15 s
    // carries it past full.
    Hold(1.9f, false);
    EXPECT_FALSE(scanner().Scan) << "completed before the drained third was made up";
    Wait(0.15f);
    EXPECT_TRUE(scanner().Scan);
    // Completion ends the filling by itself, though the pad has not been released.
    EXPECT_FALSE(scanner().isFilling);
    EXPECT_FALSE(Shown("ScanImage"));

    // Released progress never goes below nothing.
    Wait(5.0f);
    // Five seconds is longer than a full drain, so exactly zero shows that the value is held at
    // its lower end.
    EXPECT_EQ(scanner().fillAmount, 0.0f);
}

TEST_F(Scanner, PlaysTheScanningSoundEveryFrameWhileHeld) {
    LoadAt(10);
    // Drops the sounds requested while loading, so the counts below belong to the hold.
    engine.audio().Clear();
    Hold(0.5f);
    const std::size_t held = engine.audio().PlayCount("Scanning");
    // Half a second at 60 frames a second is 30 plays, with one frame of slack on either side.
    EXPECT_GE(held, 29u);
    EXPECT_LE(held, 31u);
    for (const AudioRequest& r : engine.audio().requests()) {
        if (r.clip == "Scanning") {
            EXPECT_FLOAT_EQ(r.volume, 0.2f);
        }
    }
    Wait(0.5f);
    EXPECT_EQ(engine.audio().PlayCount("Scanning"), held) << "played while draining";
}

TEST_F(Scanner, ACompletedScanOpensTheStaffDoorsAndHandsBackTheCamera) {
    LoadAt(10);
    // These three start out opposite to what the scan must leave behind, so a scan that changed
    // nothing would fail the checks below.
    gm().Leave->gameObject().SetActive(true);
    Obj("Joystick").SetActive(false);
    Obj("Camera").GetComponent<RPGCamera>()->SetEnabled(false);  // as the employee view leaves it
    Hold(3.1f, false);
    ASSERT_TRUE(scanner().Scan);

    for (const char* name : {"StoreDoor3", "StoreDoor4"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(door(name).IsOpen);
        EXPECT_EQ(Obj(name).layer, GameManager::kDefaultLayer);
        EXPECT_FALSE(Obj(name).GetComponent<Outline>()->enabled());
    }
    EXPECT_TRUE(engine.audio().HasPlayed("door"));
    EXPECT_FALSE(Shown("DoorScanner"));
    EXPECT_FALSE(gm().Leave->gameObject().activeSelf());

    // A second scan cannot happen: the pad went with its hidden panel.
    EXPECT_FALSE(pad().PointerDown());

    // The joystick does not come back with the scan itself but 1.5 s later, together with the
    // camera control.
    EXPECT_FALSE(Shown("Joystick"));
    Wait(1.6f);
    EXPECT_TRUE(Shown("Joystick"));
    EXPECT_TRUE(Obj("Camera").GetComponent<RPGCamera>()->enabled());
}

TEST_F(Scanner, TheFirstScanPointsAtTheDepositDeskOnce) {
    const struct {
        const char* name;
        int savedBefore;
        bool indicatorAfter;
    } cases[] = {{"first scan", 0, true}, {"marker already shown once", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before LoadAt, so the scene starts with the marker already saved.
        store.StoreInt(DoorScanner::kDepositPCKey, c.savedBefore);
        LoadAt(10);
        Hold(3.1f, false);
        EXPECT_EQ(IndicatorOn("DepositDesk"), c.indicatorAfter);
        // The saved value ends as 1 in both cases; only the indicator tells them apart.
        EXPECT_EQ(store.LoadInt(DoorScanner::kDepositPCKey), 1);
    }
}

TEST_F(Scanner, AtTheScanStepTheOnboardingMovesToTheDepositDesk) {
    LoadAt(DoorScanner::kScanStep);
    Hold(3.1f, false);
    ASSERT_TRUE(scanner().Scan);

    // The live step and the saved one must move together, or a later start would resume at the
    // scan again.
    EXPECT_EQ(tracker().OnBoardingNumber, 5);
    EXPECT_EQ(store.LoadInt("num"), 5);
    EXPECT_EQ(TextOf(gm().notices.CurrentTaskText), "Go To Deposit Counter");
    EXPECT_FALSE(Shown("Scanner_Arrow"));
    EXPECT_TRUE(Shown("DepositPc_Arrow"));
    // The Target tag moves from the scanner to the deposit desk, so it must be gone from the old
    // place as well as set on the new one.
    EXPECT_EQ(Obj("ScannerTarget").tag, "Untagged");
    EXPECT_EQ(Obj("DepositThing1").tag, "Target");

    // 1.5 s: back to following, and the seat notice.
    Wait(1.55f);
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "Go To Your Seat");
    EXPECT_TRUE(Shown("Unlock_Text_Bg"));
    // 0.1 s later the camera turns to the deposit desk with the joystick away.
    Wait(0.1f + 0.6f);
    EXPECT_FALSE(Shown("Joystick"));
    EXPECT_LT(CameraOffFrom("DepositDesk"), 1.0f);
    // 2 s after that it turns toward the staff door; the notice is gone by then.
    Wait(2.0f);
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "");
    EXPECT_FALSE(Shown("Unlock_Text_Bg"));
    EXPECT_LT(CameraOffFrom("StoreDoor4"), 1.0f);
    EXPECT_FALSE(Shown("Joystick"));
    // 1.5 s after the turn began the joystick comes back.
    Wait(1.0f);
    EXPECT_TRUE(Shown("Joystick"));
}

TEST_F(Scanner, AtOtherStepsTheScanLeavesTheOnboardingAlone) {
    for (int step : {3, 5, 12, 21}) {
        SCOPED_TRACE(step);
        LoadAt(step);
        // Each step may have its own task text, so the scan is compared with what was there before
        // it.
        const std::string task = TextOf(gm().notices.CurrentTaskText);
        // The start of play restores the step's own arrows; the scan must not move them.
        const bool depositArrow = Shown("DepositPc_Arrow");
        Hold(3.1f, false);
        ASSERT_TRUE(scanner().Scan);
        EXPECT_EQ(tracker().OnBoardingNumber, step);
        EXPECT_EQ(TextOf(gm().notices.CurrentTaskText), task);
        EXPECT_TRUE(Shown("Scanner_Arrow"));
        EXPECT_EQ(Shown("DepositPc_Arrow"), depositArrow);
        EXPECT_EQ(Obj("ScannerTarget").tag, "Target");
        // Long enough to pass the 1.5 s mark at which the seat notice would have appeared.
        Wait(2.0f);
        EXPECT_NE(TextOf(gm().notices.Unlock_Text), "Go To Your Seat");
    }
}

}  // namespace
}  // namespace vk::doors_test
