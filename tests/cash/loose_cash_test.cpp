// Loose cash: stacks on the table and in the vault's places, the two meters, and what a restart
// brings back of them (or reads as none when the record is damaged).

#include "cash_bank.h"
#include "platform/ui/image.h"

namespace vk::testing {
namespace {

using LooseCash = CashBank;

// Takes `n` objects off the table's stack and stacks them in the vault.
void ToVault(CashGenerator& g, int n) {
    // The order of the calls matters: an object must be on the table before it can be picked, and
    // in the hand before it can be dropped. Spawning one each round means the helper needs nothing
    // lying there beforehand.
    for (int i = 0; i < n; ++i) {
        g.SpawnCash();
        g.PickNearestCash();
        g.DropCashAtVault();
    }
}

// Objects in a column lie 0.1 apart, so the tenth, at index 9, is 0.9 above its place. The
// eleventh starts at the height of the second place. The vault count rises with each drop and the
// hand ends empty.
TEST_F(LooseCash, VaultPlacesHoldColumnsOfTenAndFillInOrder) {
    Begin();
    CashGenerator& g = loose();
    ToVault(g, 10);
    const Vec3 first = g.dropPositions[0]->transform().position();
    EXPECT_NEAR(g.droppedCash[9]->transform().position().y, first.y + 0.9f, 1e-4f);
    EXPECT_NEAR(g.droppedCash[9]->transform().position().x, first.x, 1e-4f);
    ToVault(g, 1);
    const Vec3 second = g.dropPositions[1]->transform().position();
    const Vec3 eleventh = g.droppedCash[10]->transform().position();
    EXPECT_NEAR(eleventh.y, second.y, 1e-4f);
    EXPECT_NEAR(eleventh.z, second.z, 1e-4f);
    EXPECT_EQ(g.droppedCashCountVault, 11);
    EXPECT_EQ(g.pickedCashCount, 0);
    EXPECT_EQ(g.HeldCount(), 0);
}

// Filling takes the number of places times kPerVaultPlace. One drop more is refused with a log
// line, and the object stays in the hand, so it is not lost and has to be removed by
// RemovePickedCash.
TEST_F(LooseCash, AFullSetOfVaultPlacesKeepsTheObjectInHand) {
    Begin();
    CashGenerator& g = loose();
    ToVault(g, static_cast<int>(g.dropPositions.size()) * CashGenerator::kPerVaultPlace);
    EXPECT_TRUE(g.VaultFull());
    g.SpawnCash();
    g.PickNearestCash();
    g.DropCashAtVault();
    EXPECT_TRUE(game.Logged("All drop positions are filled."));
    EXPECT_EQ(g.HeldCount(), 1);
    g.RemovePickedCash();
    // The hand is counted after a frame has run, as the removed object need not be gone before
    // that.
    game.Frames(1);
    EXPECT_EQ(g.HeldCount(), 0);
}

// Which object is picked depends on its distance from the hand, not on the order of spawning. The
// picked one leaves spawnedCash and becomes a child of the hand.
TEST_F(LooseCash, PicksTakeTheNearestObjectIntoTheHand) {
    Begin();
    CashGenerator& g = loose();
    g.SpawnCash();
    g.SpawnCash();
    ASSERT_EQ(g.spawnedCash.size(), 2u);
    GameObject* top = g.spawnedCash[1];
    // Raise the hand above the stack: the top object is nearer.
    g.handPosition->transform().SetPosition(g.spawnArea->transform().position() + Vec3(0, 3, 0));
    g.PickNearestCash();
    EXPECT_EQ(top->transform().parent(), &g.handPosition->transform());
    EXPECT_EQ(g.spawnedCash.size(), 1u);
    EXPECT_EQ(g.pickedCashCount, 1);
    g.DropCash();
    EXPECT_EQ(g.droppedCashCount, 1);
    // Cash_WithdrawTable may follow the drop at once or in the next frame. The right side runs
    // only if the flag is still false: it steps one frame and reads it again.
    EXPECT_TRUE(g.Cash_WithdrawTable || (game.Frames(1), g.Cash_WithdrawTable));
    g.PickDroppedCash();
    EXPECT_EQ(g.droppedCashCount, 0);
    EXPECT_EQ(g.HeldCount(), 1);
    game.Frames(1);
    EXPECT_FALSE(g.Cash_WithdrawTable);
}

// The history and the sum are kept apart. An eleventh amount pushes the oldest out of the list,
// but the sum grows to 1000 + 250 = 1250. The fill follows the number of entries: ten are 1.0,
// nine are 0.9.
TEST_F(LooseCash, TheDepositMeterKeepsTheLastTenAmounts) {
    Begin();
    CashDepositFiller& m = meters();
    for (int i = 0; i < 10; ++i) m.EnterAmount(100);
    EXPECT_FLOAT_EQ(m.fillImage->fillAmount(), 1.0f);
    EXPECT_EQ(m.amountText->text, "Cash: 1000 $");
    m.EnterAmount(250);
    EXPECT_EQ(m.lastTenAmounts.size(), 10u);
    EXPECT_EQ(m.lastTenAmounts.back(), 250);
    EXPECT_EQ(m.cumulativeAmount, 1250);
    EXPECT_EQ(game.store().LoadString("LastTenAmounts"), "100,100,100,100,100,100,100,100,100,250");
    // Decreasing takes the newest amount first, so the 250 goes before the hundreds.
    m.DecreaseAmount();
    EXPECT_EQ(m.amountToDecrease, 250);
    EXPECT_EQ(m.cumulativeAmount, 1000);
    EXPECT_FLOAT_EQ(m.fillImage->fillAmount(), 0.9f);
    // Nine more hundreds empty the list and leave 1000 - 900 = 100. The call after them finds
    // nothing to take, so it only logs and changes no sum.
    for (int i = 0; i < 9; ++i) m.DecreaseAmount();
    m.DecreaseAmount();
    EXPECT_TRUE(game.Logged("No amounts left to decrease!"));
    // The amount that fell out of the history stays in the sum.
    EXPECT_EQ(m.cumulativeAmount, 100);
    EXPECT_FLOAT_EQ(m.fillImage->fillAmount(), 0.0f);
}

// The meter holds 10000. After 49 times 200 it stands at 9800, so of the next 500 only 200 is
// taken in, and that 200 is what the history records. Taking the last entry off therefore returns
// exactly to 9800.
TEST_F(LooseCash, TheVaultMeterStopsAtItsCapacity) {
    Begin();
    CashDepositFiller& m = meters();
    for (int i = 0; i < 49; ++i) m.AddToVault(200);
    EXPECT_EQ(m.vaultCumulativeAmount, 9800);
    m.AddToVault(500);
    EXPECT_EQ(m.vaultAmounts.back(), 200);
    EXPECT_EQ(m.vaultAmountText->text, "Vault Amount: 10000");
    EXPECT_FLOAT_EQ(m.vaultFillImage->fillAmount(), 1.0f);
    EXPECT_EQ(game.store().LoadString("VaultAmountText"), "Vault Amount: 10000");
    m.EnterAmountInVault();
    EXPECT_EQ(m.vaultCumulativeAmount, 9800);
    EXPECT_EQ(m.vaultAmountText->text, "Vault Amount: 9800");
}

// Twelve objects in the vault and one dropped on the table make thirteen saved positions, and the
// two counts must come back separately. The vault meter stays at 0, since stacking objects does
// not feed it.
TEST_F(LooseCash, ARestartBringsBackTheStacksAndTheMeters) {
    Begin();
    CashGenerator& g = loose();
    ToVault(g, 12);
    g.SpawnCash();
    g.PickNearestCash();
    g.DropCash();
    meters().EnterAmount(300);
    // A copy taken before the restart, to compare with the generator that is looked up afresh
    // afterwards.
    const std::vector<Vec3> positions = g.droppedPositions;
    game.Restart();
    game.Wait(0.3);
    CashGenerator& again = loose();
    ASSERT_EQ(again.droppedCash.size(), positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_NEAR(again.droppedCash[i]->transform().position().y, positions[i].y, 1e-4f);
    }
    EXPECT_EQ(again.droppedCashCountVault, 12);
    EXPECT_EQ(again.droppedCashCount, 1);
    EXPECT_EQ(meters().cumulativeAmount, 300);
    EXPECT_EQ(meters().amountText->text, "Cash: 300 $");
    EXPECT_EQ(meters().vaultAmountText->text, "Vault Amount: 0");
    // The next vault drop continues the second place's column.
    ToVault(again, 1);
    // Twelve objects fill the first place and two levels of the second, so the next one lies 2 *
    // 0.1 = 0.2 above that place.
    EXPECT_NEAR(again.droppedCash.back()->transform().position().y,
                again.dropPositions[1]->transform().position().y + 0.2f, 1e-4f);
}

// Two kinds of damage are told apart. An entry with too few numbers is skipped without a warning
// and the others are kept; a value that is no usable number, or a record that is too long,
// discards the whole record with one warning.
TEST_F(LooseCash, SavedRecordsThatAreNotTheGamesAreReadAsNone) {
    struct Case {
        const char* what;
        std::string record;
        std::size_t objects;
        int warnings;
    };
    // 2100 entries of six characters, 12600 in all. Each entry is sound by itself, so only the
    // size can be the reason for refusing it.
    std::string oversized;
    for (int i = 0; i < 2100; ++i) oversized += "1,1,1;";
    for (const Case& c : {
             Case{"a sound record", "1,0.5,2;3,0.5,4", 2, 0},
             Case{"an entry of two numbers is skipped", "1,0.5,2;3,4;5,0.5,6", 2, 0},
             Case{"words", "1,0.5,2;a,b,c", 0, 1},
             Case{"not a number at all", "nan,1,1", 0, 1},
             Case{"far outside the bank", "1e30,0,0", 0, 1},
             Case{"oversized", oversized, 0, 1},
         }) {
        SCOPED_TRACE(c.what);
        game.store().ClearAll();
        game.store().StoreString("dropped_positions", c.record);
        // Warnings from earlier cases are still counted, so each case compares the count before
        // and after its own start.
        const int before = Warnings("dropped_positions");
        Begin();
        EXPECT_EQ(loose().droppedCash.size(), c.objects);
        EXPECT_EQ(Warnings("dropped_positions") - before, c.warnings);
        EXPECT_EQ(game.store().LoadString("dropped_positions"), c.record);
    }
}

// Four values are damaged in different ways, yet the meters give one warning for all of them
// together. The stored text is not overwritten by the empty history.
TEST_F(LooseCash, DamagedMeterHistoriesReadAsEmptyWithOneWarning) {
    game.store().StoreString("LastTenAmounts", "100,x,200");
    game.store().StoreString("VaultAmounts", "-5,100");
    game.store().StoreInt("CumulativeAmount", -40);
    game.store().StoreFloat("VaultFillValue", 7.0f);
    Begin();
    EXPECT_TRUE(meters().lastTenAmounts.empty());
    EXPECT_TRUE(meters().vaultAmounts.empty());
    EXPECT_EQ(meters().cumulativeAmount, 0);
    EXPECT_FLOAT_EQ(meters().vaultFillValue, 0.0f);
    EXPECT_EQ(Warnings("CashDepositFiller"), 1);
    EXPECT_EQ(game.store().LoadString("LastTenAmounts"), "100,x,200");
}

// The values are compared exactly, without a tolerance, so the text must carry enough digits to
// give back the same float, also for a sum such as 0.1f + 0.2f. No scene is needed, as both
// functions are static.
TEST(LooseCashRecord, PositionsSurviveTheirOwnFormat) {
    const std::vector<Vec3> positions = {
        {18.6f, 0.1f, 10.6f}, {-3.25f, 1.0f, 4.6f}, {0.1f + 0.2f, 0.7f, -0.0f}};
    std::vector<Vec3> read;
    std::string why;
    ASSERT_TRUE(
        CashGenerator::ParsePositions(CashGenerator::FormatPositions(positions), read, why));
    ASSERT_EQ(read.size(), positions.size());
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], positions[i]);
}

}  // namespace
}  // namespace vk::testing
