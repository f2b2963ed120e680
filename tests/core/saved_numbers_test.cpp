// Saved numbers read through one checked path: a hand-edited or damaged value is clamped to
// what the game can hold and said once; normal values read as they are.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <variant>

#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "platform/store/memory_store.h"
#include "support/bare_scene.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Limits of the 32-bit store integer, used as the worst damage a saved number can carry and as the
// edge where adding to a counter would overflow.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Counts the Warning lines that begin with the key followed by " holds ". Calling rfind with
// position 0 tests only the start of the text, and the space after the key keeps "LoanMoney" from
// also counting a line about "LoanMoneyLimit".
int Warnings(const std::vector<LogLine>& lines, const std::string& key) {
    int n = 0;
    for (const LogLine& l : lines) {
        if (l.level == LogLevel::Warning && l.text.rfind(key + " holds ", 0) == 0) ++n;
    }
    return n;
}

// The bank as a player's save would start it: past the onboarding, with one key damaged.
std::unique_ptr<TestGame> BankWith(const std::string& key, const StoreValue& stored) {
    // Everything is stored before Start, so the game meets the damaged value on its first load.
    // The tested key goes in last, so it wins should a case name one of the four keys set here.
    TestGame::Options options;
    options.scene = "";
    auto game = std::make_unique<TestGame>(options);
    MemoryStore& s = game->store();
    s.StoreInt("num", 21);
    s.StoreInt("StartAmount", 1);
    s.StoreInt("FirstTime", 1);
    s.StoreInt("Ticket", 1);
    s.Store(key, stored);
    game->Start();
    game->Wait(1.0);
    return game;
}

// One damaged value and where its effect shows. `target` and `field` name the running game's field
// to read. `loaded` is the expected clamped value and also becomes the save of the comparison
// bank, so its type must match how the key is stored: Value(0) for an integer key, Value(0.0f) for
// a float key.
struct LoadCase {
    const char* key;
    StoreValue stored;
    const char* target;
    const char* field;
    Value loaded;
};

// A finite value beyond the range goes to the nearer end, so a TotalMoney of 1e30 becomes
// 16777216, but infinity and NaN fall to 0 in these rows. The carried stack also rounds down to a
// step of 500: 1250 becomes 1000 and 250 becomes 0.
const LoadCase kLoads[] = {
    // Negative drawer and table money, and negative limits.
    {"VaultMoney", std::int32_t{-5}, "Vault:Counter", "Money", Value(0)},
    {"DepositMoney", std::int32_t{-100}, "DepositDesk:Counter", "Money", Value(0)},
    {"LoanMoney", kMin, "LoanDesk:Counter", "Money", Value(0)},
    {"BillsMoney", std::int32_t{-1}, "BillsDesk:Counter", "Money", Value(0)},
    {"CashTableMoney", std::int32_t{-500}, "CashPickTable:Counter", "Money", Value(0)},
    {"InvestmentMoney", std::int32_t{-7}, "InvestmentDesk:Counter", "Money", Value(0)},
    {"LoanRecMoney", std::int32_t{-3}, "RecoveryDesk:Counter", "Money", Value(0)},
    {"LoanMoneyLimit", std::int32_t{-1000}, "LoanDesk:Counter", "MoneyLimit", Value(1)},
    {"VaultMoneyLimit", kMin, "Vault:Counter", "MoneyLimit", Value(1)},
    // The carried stack: whole bundles up to the tray's limit of 12000.
    {"CashInHand", std::int32_t{250}, "PlayerObjectHolderManager", "Money", Value(0)},
    {"CashInHand", std::int32_t{1250}, "PlayerObjectHolderManager", "Money", Value(1000)},
    {"CashInHand", kMax, "PlayerObjectHolderManager", "Money", Value(12000)},
    {"CashInHand", std::int32_t{-500}, "PlayerObjectHolderManager", "Money", Value(0)},
    // The cash total: whole dollars a float holds exactly.
    {"TotalMoney", -50.0f, "ScoreManager", "TotalCoins", Value(0.0f)},
    {"TotalMoney", 1e30f, "ScoreManager", "TotalCoins", Value(16777216.0f)},
    {"TotalMoney", 10.5f, "ScoreManager", "TotalCoins", Value(10.0f)},
    {"TotalMoney", std::numeric_limits<float>::infinity(), "ScoreManager", "TotalCoins",
     Value(0.0f)},
    // Counts, days, levels, steps.
    {"Diamonds", std::int32_t{-3}, "ScoreManager", "diamonds", Value(0)},
    {"DayCount", kMin, "TimerAndHealthManager", "dayCount", Value(1)},
    {"CurrentLevel", std::int32_t{-4}, "LevelBarHandling", "currentLevel", Value(1)},
    {"CurrentPoints", std::nanf(""), "LevelBarHandling", "currentPoints", Value(0.0f)},
    {"Objective", std::int32_t{-1}, "ObjectivesManager", "currunttaks", Value(0)},
    {"WatchCount1500", std::int32_t{9}, "GameManager", "WatchCount1500", Value(2)},
};

// Turns an expected field value into what the store would hold. Float is tried first and the rest
// is taken as int without a check, so a row's `loaded` must be one of these two.
StoreValue Stored(const Value& v) {
    if (const float* f = v.Get<float>()) return *f;
    return std::int32_t{*v.Get<int>()};
}

// GoogleTest finds this by its name and parameter type when it prints a failing parameter. Without
// it the report would show the raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.key << " = "
        << (std::holds_alternative<float>(c.stored)
                ? FormatFloat(std::get<float>(c.stored))
                : std::to_string(std::get<std::int32_t>(c.stored)));
}

// One case per test: each starts two banks, so the table runs side by side.
class DamagedSavedNumber : public ::testing::TestWithParam<LoadCase> {};

// Compares two whole banks instead of a field with a constant, so whatever the game does to the
// number during start-up happens to both sides alike.
TEST_P(DamagedSavedNumber, LoadsClampedWithOneWarning) {
    const LoadCase& c = GetParam();
    // The damaged save plays exactly as a save holding the clamped value.
    auto damaged = BankWith(c.key, c.stored);
    auto clean = BankWith(c.key, Stored(c.loaded));
    EXPECT_EQ(ValueToText(damaged->Field(c.target, c.field)),
              ValueToText(clean->Field(c.target, c.field)));
    // The saves must agree too: a clamp kept only in memory, with the damaged number still in the
    // store, would fail here.
    EXPECT_EQ(damaged->Saved(c.key), clean->Saved(c.key));
    EXPECT_EQ(Warnings(damaged->LogLines(), c.key), 1) << "said once, however often it is read";
    // A clamped value is itself within range, so loading it again must neither change it nor warn.
    EXPECT_EQ(Warnings(clean->LogLines(), c.key), 0);
}

INSTANTIATE_TEST_SUITE_P(SavedNumbers, DamagedSavedNumber, ::testing::ValuesIn(kLoads),
                         [](const ::testing::TestParamInfo<LoadCase>& p) {
                             // The index keeps names unique, which GoogleTest requires: CashInHand
                             // alone fills four rows, from 9_CashInHand to 12_CashInHand.
                             return std::to_string(p.index) + "_" + p.param.key;
                         });

// Guards against clamping too much. A CashInHand of 1500 is three whole steps of 500 and must
// survive unrounded.
TEST(SavedNumbers, NormalValuesLoadAsTheyAreAndSayNothing) {
    const LoadCase normal[] = {
        {"VaultMoney", std::int32_t{4000}, "Vault:Counter", "Money", Value(4000)},
        {"CashInHand", std::int32_t{1500}, "PlayerObjectHolderManager", "Money", Value(1500)},
        {"TotalMoney", 4000.0f, "ScoreManager", "TotalCoins", Value(4000.0f)},
        {"DayCount", std::int32_t{7}, "TimerAndHealthManager", "dayCount", Value(7)},
    };
    for (const LoadCase& c : normal) {
        SCOPED_TRACE(c.key);
        auto game = BankWith(c.key, c.stored);
        EXPECT_EQ(ValueToText(game->Field(c.target, c.field)), ValueToText(c.loaded));
        EXPECT_EQ(Warnings(game->LogLines(), c.key), 0);
    }
}

// Every fixed key the table lists clamps below its least and above its most value, and only
// the first clamp of a key is logged.
TEST(SavedNumbers, EveryListedKeyClampsToItsRange) {
    for (const SavedIntKey& k : SavedIntKeys()) {
        SCOPED_TRACE(k.key);
        // A new scene, log and store for each key, so the warning count below starts at zero and
        // no earlier key can have used up the single warning.
        test::BareScene bare;
        LogCapture lines(bare.log);
        MemoryStore store;
        store.StoreInt(k.key, kMin);
        EXPECT_EQ(LoadSavedInt(bare.scene, store, k.key, 0), k.range.min);
        store.StoreInt(k.key, kMax);
        const std::int32_t top = LoadSavedInt(bare.scene, store, k.key, 0);
        EXPECT_LE(top, k.range.max);
        // With the two checks beside it, this pins the result to the largest multiple of the step
        // within the range. For 0..12000 by 500 only 12000 passes; where the maximum is not a
        // multiple, the result lies less than one step below it.
        EXPECT_GT(top, k.range.max - k.range.step);
        EXPECT_EQ(top % k.range.step, 0);
        // Two values have been clamped by now, one at each end, yet only the first is logged.
        EXPECT_EQ(Warnings(lines.Lines(), k.key), 1);
        store.StoreInt(k.key, k.range.min);
        EXPECT_EQ(LoadSavedInt(bare.scene, store, k.key, 0), k.range.min);
        // An absent key gives back the caller's default untouched, even one the range would not
        // allow: with a step of 500, 17 still comes back as 17.
        EXPECT_EQ(LoadSavedInt(bare.scene, store, "missing", 17, k.range), 17);
    }
    for (const SavedFloatKey& k : SavedFloatKeys()) {
        SCOPED_TRACE(k.key);
        test::BareScene bare;
        LogCapture lines(bare.log);
        MemoryStore store;
        // NaN fails every ordered comparison, so a plain min/max could let it through. It must
        // land on the minimum just as the two low values do.
        for (float bad : {-1e30f, std::nanf(""), -std::numeric_limits<float>::infinity()}) {
            store.StoreFloat(k.key, bad);
            EXPECT_EQ(LoadSavedFloat(bare.scene, store, k.key, 0.0f), k.range.min) << bad;
        }
        // Positive infinity need not become the maximum; the checks ask only for a finite value no
        // greater than it. TotalMoney, for one, loads it as 0.
        store.StoreFloat(k.key, std::numeric_limits<float>::infinity());
        const float top = LoadSavedFloat(bare.scene, store, k.key, 0.0f);
        EXPECT_TRUE(std::isfinite(top));
        EXPECT_LE(top, k.range.max);
        EXPECT_EQ(Warnings(lines.Lines(), k.key), 1);
    }
}

TEST(SavedNumbers, AKeyOutsideTheTableIsReadButReported) {
    test::BareScene bare;
    LogCapture lines(bare.log);
    MemoryStore store;
    store.StoreInt("NoSuchKey", -9);
    EXPECT_EQ(LoadSavedInt(bare.scene, store, "NoSuchKey", 0), -9);
    EXPECT_EQ(LoadSavedInt(bare.scene, store, "NoSuchKey", 0), -9);
    // Two reads give one line. This is an ASSERT because the next check indexes the first line.
    ASSERT_EQ(lines.Lines().size(), 1u);
    EXPECT_EQ(lines.Lines()[0].level, LogLevel::Error);
}

TEST(SavedNumbers, ClampsTakeStepsAndBoundsTogether) {
    struct Case {
        std::int32_t value;
        SavedIntRange range;
        std::int32_t clamped;
    };
    // 12499 rounds down to 12000, and the largest int under a step of 500 becomes 2147483500. No
    // multiple of 500 lies within 600..900, so there the step gives way and 700 stays.
    const Case cases[] = {
        {250, {0, 12000, 500}, 0},      {12499, {0, 12000, 500}, 12000},
        {kMax, {0, 12000, 500}, 12000}, {kMin, {0, 12000, 500}, 0},
        {1000, {0, 12000, 500}, 1000},  {kMax, {0, kMax, 500}, kMax - kMax % 500},
        {700, {600, 900, 500}, 700},    {5, {1, kMax, 1}, 5},
        {kMin, {1, kMax, 1}, 1},        {3, {0, 2, 1}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampSaved(c.value, c.range), c.clamped)
            << c.value << " in " << c.range.min << ".." << c.range.max << " step " << c.range.step;
    }
}

TEST(GrowingCounters, StopAtTheLargestIntWithOneWarning) {
    struct Case {
        std::int32_t value;
        std::int32_t by;
        std::int32_t grown;
    };
    // Three rows pass the limit: kMax + 1, kMax + kMax and kMax - 5 + 10. kMax - 1 + 1 lands
    // exactly on it and is no clamp. A plain int sum would overflow, which is undefined behaviour
    // in C++.
    const Case cases[] = {{1, 1, 2},          {kMax - 1, 1, kMax},  {kMax, 1, kMax},
                          {kMax, kMax, kMax}, {kMax - 5, 10, kMax}, {0, 0, 0}};
    test::BareScene bare;
    LogCapture lines(bare.log);
    for (const Case& c : cases) {
        EXPECT_EQ(GrowCounter(bare.scene, c.value, c.by, "DayCount"), c.grown)
            << c.value << " + " << c.by;
    }
    int warned = 0;
    for (const LogLine& l : lines.Lines()) warned += l.text.find("DayCount") != std::string::npos;
    EXPECT_EQ(warned, 1) << "three clamps, one warning";
}

// The cash total is a float: past 2^24 a fee of a few dollars vanished in rounding. It now
// stops at 2^24 and says so.
TEST(SavedNumbers, TheCashTotalNeverLosesAFeeToRounding) {
    // Starts 16 below the cap: adding 5 gives 16777205, and adding 15 would give 16777220, so the
    // total stops at 16777216. From 2^24 on, neighbouring floats are 2 apart and single dollars
    // can be lost.
    auto game = BankWith("TotalMoney", 16777200.0f);
    auto* score = game->scene().Instance<ScoreManager>();
    ASSERT_NE(score, nullptr);
    score->AddPoints(5.0f);
    EXPECT_EQ(score->TotalCoins, 16777205.0f) << "below the cap every dollar counts";
    score->AddPoints(15.0f);
    EXPECT_EQ(score->TotalCoins, 16777216.0f);
    score->AddPoints(5.0f);
    score->AddPoints(5.0f);
    EXPECT_EQ(score->TotalCoins, 16777216.0f);
    int warned = 0;
    for (const LogLine& l : game->LogLines()) {
        warned += l.text.find("the cash total stops at 16777216") != std::string::npos;
    }
    // Three gains ran into the cap, the 15 and both later 5s, but it is announced once.
    EXPECT_EQ(warned, 1);
    score->AddPoints(0.5f);
    EXPECT_TRUE(game->Logged("AddPoints failed: invalid amount 0.5.")) << "money is whole dollars";
}

}  // namespace
}  // namespace vk
