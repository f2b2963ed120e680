// Filling the ATM from the carried stack, one bundle per use, through the machine's
// test-then-act pair.

#include "carried_cash_bank.h"

namespace vk::carried {
namespace {

// The machine as the carried stack sees it: a balance under a limit, CanDeposit setting
// Depositlimit, Deposit taking the amount. `swallows` makes one that says yes and then keeps
// nothing.
class Atm : public Component {
    VK_COMPONENT(Atm)
  public:
    int Money = 0;
    int MoneyLimit = 1000;
    bool Depositlimit = false;
    bool swallows = false;

    void CanDeposit(int amount) { Depositlimit = Money + amount <= MoneyLimit; }
    void Deposit(int amount) {
        if (!swallows && Money + amount <= MoneyLimit) Money += amount;
    }
    static void Reflect(TypeBuilder<Atm>& t) {
        t.field("Money", &Atm::Money)
            .field("MoneyLimit", &Atm::MoneyLimit)
            .field("Depositlimit", &Atm::Depositlimit)
            .op("CanDeposit", &Atm::CanDeposit)
            .op("Deposit", &Atm::Deposit);
    }
};

struct AtmCase {
    const char* what;
    int carried;
    int atmMoney;
    bool swallows;
    bool lookAtAtm;
    int uses;
    int carriedAfter;
    int atmAfter;
};

using CarriedAtm = CarriedCashBank;

TEST_F(CarriedAtm, EachUseOfTheAtmPutsOneBundleInWhileItHasRoom) {
    TypeOf<Atm>();
    for (const AtmCase c : {
             AtmCase{"fills up to its limit", 2000, 0, false, true, 3, 1000, 1000},
             AtmCase{"one bundle of room", 1000, 500, false, true, 1, 500, 1000},
             AtmCase{"full", 1000, 1000, false, true, 1, 1000, 1000},
             AtmCase{"nothing carried", 0, 0, false, true, 1, 0, 0},
             AtmCase{"not in view", 1000, 0, false, false, 1, 1000, 0},
             AtmCase{"says yes but keeps nothing", 1000, 0, true, true, 1, 1000, 0},
         }) {
        SCOPED_TRACE(c.what);
        Load({.carried = c.carried});
        GameObject& machine = engine.scene()->Spawn("Atm_Machine");
        auto& atm = machine.AddComponent<Atm>();
        atm.Money = c.atmMoney;
        atm.swallows = c.swallows;
        ray->currentItem = c.lookAtAtm ? &machine : TrayOf(*deposit);

        for (int i = 0; i < c.uses; ++i) holder->DropCashInAtm();
        EXPECT_EQ(Carried(), c.carriedAfter);
        EXPECT_EQ(atm.Money, c.atmAfter);
        EXPECT_EQ(ShownBundles(), c.carriedAfter / 500);
        EXPECT_EQ(SavedCarried(), c.carriedAfter);
    }
}

}  // namespace
}  // namespace vk::carried
