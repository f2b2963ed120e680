// The thieves' rules of the invariant checker: a robbery as the game plays it keeps them; a
// theft the robbery does not count, money taken under guard, or a second robbery the same day
// breaks them.
#include <gtest/gtest.h>

#include "cash/counter.h"
#include "core/money_move.h"
#include "core/money_reason.h"
#include "platform/core/scene.h"
#include "staff/theif_manager.h"
#include "watched_bank.h"

namespace vk {
namespace {

constexpr std::initializer_list<std::pair<const char*, int>> kRobberyDay = {
    {"num", 21},          {"StartAmount", 1},  {"Ticket", 1},        {"FirstTime", 1},
    {"Clean", 1},         {"DayCount", 6},     {"VaultMoney", 9000}, {"DepositMoney", 1200},
    {"CashInHand", 1000}, {"SecurityHired", 0}};

struct RobberyRules : ::testing::Test {
    WatchedBank bank{kRobberyDay};
    void SetUp() override {
        bank.Wait(0.5);
        ASSERT_EQ(bank.CheckNow(), "") << bank.Report();
    }
    TheifManager& Thieves() { return *bank.scene().Instance<TheifManager>(); }
    Counter& Deposit() { return *bank.scene().Find("DepositDesk")->GetComponent<Counter>(); }
    // Frames under the checker until `seconds` pass or a rule breaks.
    std::string Play(double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60.0); ++f) {
            bank.host().Frames(1);
            const std::string broken = bank.CheckNow();
            if (!broken.empty()) return broken;
        }
        return "";
    }
};

TEST_F(RobberyRules, ARobberyAsPlayedKeepsEveryRule) {
    Thieves().Start_Robbery();
    EXPECT_EQ(Play(45.0), "") << bank.Report();
    EXPECT_EQ(Thieves().stolenTotal(), 2200);
    EXPECT_EQ(Deposit().Money, 0);
}

TEST_F(RobberyRules, MoneyToThievesThatNoRobberyCountsBreaksTheftAmount) {
    MoveMoney(bank.scene(), &Deposit(), nullptr, 500, MoneyReason::Theft);
    EXPECT_EQ(bank.CheckNow(), "theft.amount") << bank.Report();
}

TEST_F(RobberyRules, ASecondRobberyTheSameDayBreaksTheftOnce) {
    Thieves().Start_Robbery();
    ASSERT_EQ(Play(2.0), "") << bank.Report();
    Thieves().RoberyOnceAday = false;  // the fault: the day's flag lost
    Thieves().Start_Robbery();
    EXPECT_EQ(bank.CheckNow(), "theft.once") << bank.Report();
}

}  // namespace
}  // namespace vk
