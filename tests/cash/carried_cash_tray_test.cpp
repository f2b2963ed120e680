// The carried tray: its bundles, its opening and closing, and what a restart brings back.

#include <optional>

#include "carried_cash_bank.h"

namespace vk::carried {
namespace {

using CarriedTray = CarriedCashBank;

// The open tray rests five units above its closed place, measured in local space.
const Vec3 kOpenPlace = kTrayPlace + Vec3(0.0f, 5.0f, 0.0f);

// Compares each axis within 0.0001, as a moved tray ends on floats that need not match bit for
// bit.
void ExpectNear(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(CarriedTray, TheFirstBundleOpensTheTrayAndDroppingTheLastClosesIt) {
    Load({.vault = 5000, .deposit = 2000});
    Transform& t = tray->transform();
    EXPECT_FALSE(tray->IsOpen());
    EXPECT_FALSE(cashOnTray->activeSelf());

    LookAt(deposit);
    holder->Pick();
    EXPECT_TRUE(tray->IsOpen());
    EXPECT_FALSE(cashOnTray->activeSelf()) << "the cash shows once the tray is up";
    // Long enough for the opening to finish: place, scale and cash are all checked in their final
    // state after it.
    Wait(0.6f);
    ExpectNear(t.localPosition(), kOpenPlace);
    ExpectNear(t.localScale(), Vec3(1.2f));
    EXPECT_TRUE(cashOnTray->activeSelf());
    // A pick with the tray already up only adds a bundle to the ones shown.
    holder->Pick();
    EXPECT_EQ(ShownBundles(), 2);

    LookAt(vault);
    holder->Drop();
    EXPECT_TRUE(tray->IsOpen());
    EXPECT_EQ(ShownBundles(), 1);
    holder->Drop();
    EXPECT_FALSE(tray->IsOpen());
    EXPECT_FALSE(cashOnTray->activeSelf()) << "the cash goes at once";
    EXPECT_FALSE(gm->DepositDrop->activeSelf());
    EXPECT_EQ(ShownBundles(), 0);
    Wait(0.6f);
    ExpectNear(t.localPosition(), kTrayPlace);
    ExpectNear(t.localScale(), Vec3(1.0f));
}

TEST_F(CarriedTray, ATrayClosedWhileStillOpeningNeverShowsItsCash) {
    Load({.deposit = 2000});
    LookAt(deposit);
    holder->Pick();
    // Six frames leave the tray still on its way up, with the cash not yet shown.
    Frames(6);
    holder->Drop();
    // Looks at every frame, because cash that flashed up and went away again would not show in the
    // end state. This is what catches an opening that carries on after the close.
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        ASSERT_FALSE(cashOnTray->activeSelf()) << "frame " << f;
    }
    ExpectNear(tray->transform().localPosition(), kTrayPlace);
    EXPECT_EQ(deposit->Money, 2000);
}

struct RestartCase {
    std::optional<int> saved;
    int step;
    int carried;
    bool delivery;
};

// The delivery video is offered for a stack from onboarding step 13, except while steps 14, 15
// and 19 ask for bundles carried by hand.
TEST_F(CarriedTray, ARestartBringsBackTheStackAndOffersDeliveryOnlyWhenItMay) {
    // Steps 12 to 21 with the same 1500 isolate the step's effect on the delivery offer. The last
    // three rows keep step 21 and show that an empty, missing or negative stack gets no offer.
    for (const RestartCase c : {
             RestartCase{1500, 12, 1500, false}, RestartCase{1500, 13, 1500, true},
             RestartCase{1500, 14, 1500, false}, RestartCase{1500, 15, 1500, false},
             RestartCase{1500, 16, 1500, true}, RestartCase{1500, 19, 1500, false},
             RestartCase{1500, 21, 1500, true}, RestartCase{0, 21, 0, false},
             RestartCase{std::nullopt, 21, 0, false},
             RestartCase{-500, 21, 0, false},  // no move leaves less than nothing
         }) {
        // A row with nothing saved is traced as -1, which keeps it apart from the row that saved
        // 0.
        SCOPED_TRACE(::testing::Message() << c.saved.value_or(-1) << " at step " << c.step);
        Load({.step = c.step, .carried = c.saved});
        Wait(0.6f);
        EXPECT_EQ(Carried(), c.carried);
        EXPECT_EQ(ShownBundles(), c.carried / 500);
        EXPECT_EQ(tray->IsOpen(), c.carried >= 500);
        EXPECT_EQ(cashOnTray->activeSelf(), c.carried >= 500);
        EXPECT_EQ(delivery->activeSelf(), c.delivery);
    }
}

TEST_F(CarriedTray, PickedBundlesAreStillCarriedAfterARestart) {
    Load({.deposit = 2000});
    LookAt(deposit);
    for (int i = 0; i < 3; ++i) holder->Pick();
    // Three picks moved 1500 out of 2000, so both the stack and the 500 left in the drawer have to
    // come back from the save.
    Restart();
    Wait(0.6f);
    EXPECT_EQ(Carried(), 1500);
    EXPECT_EQ(deposit->Money, 500);
    EXPECT_EQ(ShownBundles(), 3);
    ExpectNear(tray->transform().localPosition(), kOpenPlace);
}

}  // namespace
}  // namespace vk::carried
