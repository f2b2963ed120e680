/*
 * Checks how cash and diamonds change, are saved and are shown, in a small bank scene assembled by
 * Build. Build loads the currencies from the store, so a test that plants a damaged value or a
 * setting must write it first. Calls on the score then change memory and store at once, while the
 * display of a gain waits for its icons; StepSeconds moves the clock to either side of that
 * moment. Building again over the same store stands for a reload.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "score_test_scene.h"

namespace vk {
namespace {

using scoretest::BankScene;
using scoretest::Start;

// One payment and the state after it. `vaultRefuses` is true only when the cash covers the amount
// but the vault does not, which is when the vault logs its refusal.
struct SubpointCase {
    const char* name;
    float cash;
    int vault;
    int amount;
    float cashAfter;
    int vaultAfter;
    bool vaultRefuses;
};

class ScoreSubpoint : public ::testing::TestWithParam<SubpointCase> {};

// Cash decides first. With 400 in cash, a charge of 500 changes nothing and the vault logs no
// refusal. With 600 in cash and 300 in the vault, the cash still falls to 100 while the vault
// keeps its 300.
TEST_P(ScoreSubpoint, TakesCashAndTheSameFromTheVaultOnlyWhenTheCashCoversIt) {
    const SubpointCase& c = GetParam();
    BankScene b;
    b.Build({.cash = c.cash, .vaultMoney = c.vault});
    LogCapture lines(b.log);
    b.score->Subpoint(c.amount);

    EXPECT_FLOAT_EQ(b.score->TotalCoins, c.cashAfter);
    // The default of -1 can be no real total, so a missing key cannot pass for a stored zero.
    EXPECT_FLOAT_EQ(b.store.LoadFloat("TotalMoney", -1.0f), c.cashAfter);
    EXPECT_EQ(b.vault->Money, c.vaultAfter);
    EXPECT_EQ(b.store.LoadInt("VaultMoney", -1), c.vaultAfter);
    EXPECT_EQ(b.total->text, CashText(c.cashAfter)) << "a loss shows at once";
    EXPECT_EQ(lines.Contains("Withdraw failed: Not enough money."), c.vaultRefuses);
    // A refused payment leaves the cash as it was, so an unchanged total also means no amount text
    // and no effect.
    const bool taken = c.cashAfter != c.cash;
    EXPECT_EQ(b.coinText->text, taken ? std::to_string(c.amount) : "");
    EXPECT_EQ(b.EffectsUnder(b.cashCanvas).size(), taken ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Score, ScoreSubpoint,
    ::testing::Values(SubpointCase{"ExactlyTheWholeTotal", 500, 800, 500, 0, 300, false},
                      SubpointCase{"MoreThanTheCash", 400, 1000, 500, 400, 1000, false},
                      SubpointCase{"VaultHoldsLessThanTheCash", 600, 300, 500, 100, 300, true},
                      SubpointCase{"NegativeIsRefused", 600, 300, -50, 600, 300, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ScoreCash, AGainShowsItsTotalAfterAbout2Point1SecondsReadFromTheStoreThen) {
    BankScene b;
    b.Build({.cash = 100, .vaultMoney = 100});
    EXPECT_EQ(b.total->text, "100");

    b.score->AddPoints(100);
    EXPECT_FLOAT_EQ(b.score->TotalCoins, 200);
    EXPECT_FLOAT_EQ(b.store.LoadFloat("TotalMoney"), 200) << "stored at once";
    EXPECT_EQ(b.animBox->text, "100");
    EXPECT_EQ(b.vault->Money, 100) << "AddPoints alone leaves the vault alone";
    ASSERT_EQ(b.EffectsUnder(b.canvas).size(), 1u) << "one cash icon";
    ASSERT_EQ(b.EffectsUnder(b.cashCanvas).size(), 1u) << "one gain amount";
    EXPECT_EQ(b.EffectsUnder(b.cashCanvas)[0]->BonusText->text, "+100");

    b.StepSeconds(1.0f);
    // The second gain's own display is due about 3.1 s after the first gain. The first routine, at
    // about 2.1 s, reads the store and so already shows 100 + 100 + 50 = 250.
    b.score->AddPoints(50);  // a second gain lands while the first is still flying
    b.StepSeconds(1.0f);
    EXPECT_EQ(b.total->text, "100") << "2.0 s after the gain the old total still shows";
    b.StepSeconds(0.15f);
    EXPECT_EQ(b.total->text, "250") << "the first routine shows the stored total of its moment";

    b.score->Subpoint(30);
    EXPECT_EQ(b.total->text, "220") << "a loss shows at once";
}

// The vault is asked first and cash follows only if it accepts. With a limit of 1000, 900 + 100
// just fits, and one more dollar is turned away from both.
TEST(ScoreCash, AddCashGoesThroughTheVaultOrNotAtAll) {
    BankScene b;
    b.Build({.cash = 900, .vaultMoney = 900, .vaultLimit = 1000});
    b.score->AddCash(100);
    EXPECT_EQ(b.vault->Money, 1000);
    EXPECT_FLOAT_EQ(b.score->TotalCoins, 1000);
    b.score->AddCash(1);
    EXPECT_EQ(b.vault->Money, 1000) << "a full vault takes nothing";
    EXPECT_FLOAT_EQ(b.score->TotalCoins, 1000) << "and no cash appears";
}

TEST(ScoreCash, TheStoredTotalNeverGoesBelowZeroNorTakesBadAmounts) {
    struct Damaged {
        float stored;
        float loaded;
    };
    for (const Damaged d : {Damaged{-50.0f, 0.0f}, Damaged{std::nanf(""), 0.0f},
                            Damaged{std::numeric_limits<float>::infinity(), 0.0f}}) {
        BankScene b;
        // Written before Build, since the total is loaded and shown while the scene is built.
        b.store.StoreFloat("TotalMoney", d.stored);
        b.Build({});
        EXPECT_FLOAT_EQ(b.score->TotalCoins, d.loaded) << "stored " << d.stored;
        EXPECT_EQ(b.total->text, "0");
    }

    BankScene b;
    b.Build({.cash = 100, .vaultMoney = 100});
    LogCapture lines(b.log);
    // NaN and infinity need their own refusal, because adding either would leave a total no later
    // payment could bring back to a real amount.
    for (float bad : {-100.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        b.score->AddPoints(bad);
        EXPECT_FLOAT_EQ(b.score->TotalCoins, 100) << bad;
        EXPECT_FLOAT_EQ(b.store.LoadFloat("TotalMoney"), 100) << bad;
    }
    EXPECT_EQ(lines.Lines().size(), 3u) << "each refusal is logged";
    b.score->Subpoint(100);
    // The total is exactly 0 here, so this dollar must be refused and not saved as -1.
    b.score->Subpoint(1);
    EXPECT_FLOAT_EQ(b.store.LoadFloat("TotalMoney", -1.0f), 0);
}

TEST(ScoreCash, TheMoneySoundFollowsTheSoundSetting) {
    // The setting is inverted: a stored 1 means silence. With 0, the gain and the loss each play
    // the sound once, which makes 2.
    for (int soundOff : {0, 1}) {
        BankScene b;
        b.store.StoreInt("SoundOnPref", soundOff);
        b.Build({.cash = 100, .vaultMoney = 100});
        b.audio.Clear();
        b.score->AddPoints(10);
        b.score->Subpoint(10);
        int played = 0;
        for (const AudioRequest& r : b.audio.requests()) {
            // A skipped request stays in the recorded list, so it has to be left out before
            // counting what was heard.
            if (r.clip != "money" || r.skipped) continue;
            ++played;
            EXPECT_FLOAT_EQ(r.volume, 0.5f);
        }
        EXPECT_EQ(played, soundOff ? 0 : 2) << "SoundOnPref " << soundOff;
    }
}

TEST(ScoreDiamonds, ThreeDiamondIconsFlyATenthApartAndTheCountFollowsTwoSecondsLater) {
    BankScene b;
    b.Build({.diamonds = 4});
    EXPECT_EQ(b.diamondText->text, "4");
    // Taken after Build, so only writes made by AddDiamonds can raise the count.
    const int flushes = b.store.WriteCount();

    b.score->AddDiamonds(3);
    EXPECT_EQ(b.score->diamonds, 7);
    EXPECT_EQ(b.store.LoadInt("Diamonds"), 7);
    EXPECT_GT(b.store.WriteCount(), flushes) << "the diamond count is flushed";
    EXPECT_EQ(b.EffectsUnder(b.canvas).size(), 1u);
    EXPECT_EQ(b.EffectsUnder(b.diamondCanvas).size(), 1u) << "one gain amount";
    // Icons start at 0, 0.1 and 0.2 s, so each tenth of a second adds one until there are three.
    b.StepSeconds(0.1f);
    EXPECT_EQ(b.EffectsUnder(b.canvas).size(), 2u);
    b.StepSeconds(0.1f);
    EXPECT_EQ(b.EffectsUnder(b.canvas).size(), 3u);
    b.StepSeconds(0.5f);
    EXPECT_EQ(b.EffectsUnder(b.canvas).size(), 3u) << "no fourth icon";

    // Third icon at 0.2 s; after its interval and 2 s more the count shows (2.3 s).
    b.StepSeconds(1.55f);
    // The steps so far add up to 2.25 s, just short of the 2.3 s at which the count shows; the
    // next one reaches 2.35 s.
    EXPECT_EQ(b.diamondText->text, "4");
    b.StepSeconds(0.1f);
    EXPECT_EQ(b.diamondText->text, "7");
}

struct SpendCase {
    int have;
    int spend;
    bool ok;
    int left;
};

TEST(ScoreDiamonds, SpendingNeedsEnoughDiamondsAndShowsTheCountAtOnce) {
    // Spending the exact holding, 3 of 3, is allowed and leaves 0. Too large or negative a spend
    // returns false and changes nothing, so a negative amount cannot add diamonds.
    for (const SpendCase c : {SpendCase{2, 3, false, 2}, SpendCase{5, 3, true, 2},
                              SpendCase{3, 3, true, 0}, SpendCase{3, -2, false, 3}}) {
        BankScene b;
        b.Build({.diamonds = c.have});
        EXPECT_EQ(b.score->SpendDiamonds(c.spend), c.ok) << c.have << " spend " << c.spend;
        EXPECT_EQ(b.score->diamonds, c.left);
        EXPECT_EQ(b.store.LoadInt("Diamonds"), c.left);
        EXPECT_EQ(b.diamondText->text, std::to_string(c.left));
        EXPECT_EQ(b.EffectsUnder(b.diamondCanvas).size(), c.ok ? 1u : 0u);
        if (c.ok) {
            // Written out as -3 because both accepted rows spend 3; an accepted row with another
            // amount would need its own text.
            EXPECT_EQ(b.EffectsUnder(b.diamondCanvas)[0]->BonusText->text, "-3");
        }
    }
}

TEST(ScoreSaving, BothCurrenciesComeBackInANewSceneAndResetEmptiesTheStore) {
    BankScene b;
    b.Build({.cash = 40, .vaultMoney = 40});
    b.score->AddPoints(60);
    b.score->AddDiamonds(2);

    // The texts are right straight after the build, without the delay a gain has.
    b.Build({});  // the same store, a new scene
    EXPECT_FLOAT_EQ(b.score->TotalCoins, 100);
    EXPECT_EQ(b.score->diamonds, 2);
    EXPECT_EQ(b.total->text, "100");
    EXPECT_EQ(b.diamondText->text, "2");

    ASSERT_TRUE(b.score->CallOperation("reset"));
    EXPECT_FALSE(b.store.Contains("TotalMoney"));
    EXPECT_FALSE(b.store.Contains("Diamonds"));
    EXPECT_FLOAT_EQ(b.score->TotalCoins, 100) << "memory keeps its values until a reload";
}

// Fields and operations are looked up by name at run time, so renaming one compiles cleanly and is
// caught only here. The spelling counts: `TotalCoins` is the number and `Totalcoins` its text.
TEST(ScoreSaving, TheCurrenciesAnswerToTheirDesignNames) {
    const TypeInfo& t = TypeOf<ScoreManager>();
    for (const char* f :
         {"TotalCoins",  "diamonds",    "Coins",           "Vault",        "Totalcoins",
          "CoinText",    "animBoxTXT",  "DiamondText",     "coins",        "canvasRect",
          "CcanvasRect", "DcanvasRect", "LevelcanvasRect", "spawnInter",   "spawnInterval",
          "bspawnInter", "MspawnInter", "DspawnInter",     "DdspawnInter", "LvlspawnInter"}) {
        EXPECT_NE(t.FindField(f), nullptr) << f;
    }
    for (const char* op :
         {"AddPoints", "Subpoint", "AddCash", "AddDiamonds", "SpendDiamonds", "TextUpdate",
          "LoadCurrencies", "SaveCurrencies", "MoneySound", "AddBonus", "SubBonus",
          "AddDiamond_text", "SubDiamond_text", "LevelUp_text", "reset"}) {
        EXPECT_NE(t.FindOp(op), nullptr) << op;
    }
    BankScene b;
    b.Build({.cash = 10, .vaultMoney = 10});
    // Calls through the table as well, to show that the name reaches the real method with its
    // argument: 10 + 25 = 35.
    const Value args[] = {Value(25.0f)};
    ASSERT_TRUE(b.score->CallOperation("AddPoints", args));
    EXPECT_FLOAT_EQ(b.score->TotalCoins, 35);
    EXPECT_FLOAT_EQ(*t.FindField("Coins")->get(*b.score).Get<float>(), 25) << "the last amount";
}

}  // namespace
}  // namespace vk
