// Filling the ATM from the carried stack, one bundle per use, through the machine's
// test-then-act pair.

#include "carried_cash_bank.h"
#include "cash/atm.h"

namespace vk::carried {
namespace {

// One row: the state before, how often the button is used, and both amounts afterwards.
struct AtmCase {
    const char* what;
    int carried;
    int atmMoney;
    bool unlocked;
    bool lookAtAtm;
    int uses;
    int carriedAfter;
    int atmAfter;
};

using CarriedAtm = CarriedCashBank;

TEST_F(CarriedAtm, EachUseOfTheAtmPutsOneBundleInWhileItHasRoom) {
    // A bundle is 500. In the first row two uses fill the machine to 1000, and the third finds no
    // room and leaves the other 1000 in hand.
    for (const AtmCase c : {
             AtmCase{"fills up to its limit", 2000, 0, true, true, 3, 1000, 1000},
             AtmCase{"one bundle of room", 1000, 500, true, true, 1, 500, 1000},
             AtmCase{"full", 1000, 1000, true, true, 1, 1000, 1000},
             AtmCase{"nothing carried", 0, 0, true, true, 1, 0, 0},
             AtmCase{"not in view", 1000, 0, true, false, 1, 1000, 0},
             AtmCase{"still locked", 1000, 0, false, true, 1, 1000, 0},
         }) {
        SCOPED_TRACE(c.what);
        Load({.carried = c.carried});
        GameObject& machine = engine.scene()->Spawn("Atm_Machine");
        auto& atm = machine.AddComponent<Atm>();
        atm.Money = c.atmMoney;
        atm.UnlockedAtStart = c.unlocked;
        // When the machine is not in view the slot holds a drawer's tray rather than nothing, so
        // the holder must tell what it is looking at.
        ray->currentItem = c.lookAtAtm ? &machine : TrayOf(*deposit);

        for (int i = 0; i < c.uses; ++i) holder->DropCashInAtm();
        EXPECT_EQ(Carried(), c.carriedAfter);
        EXPECT_EQ(atm.Money, c.atmAfter);
        EXPECT_EQ(ShownBundles(), c.carriedAfter / 500);
        // The saved value is an optional, so the empty-handed row needs a stored 0; a missing key
        // would fail.
        EXPECT_EQ(SavedCarried(), c.carriedAfter);
    }
}

}  // namespace
}  // namespace vk::carried
