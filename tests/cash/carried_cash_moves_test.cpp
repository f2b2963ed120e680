// One bundle per pick or drop between the carried stack and the counter in view: the carry
// limit, full and empty counters, the vault's tie to the cash total, the robbery hook, and
// money that only ever moves.

#include <string>
#include <typeindex>

#include "carried_cash_bank.h"

namespace vk::carried {
namespace {

using CarriedMoves = CarriedCashBank;

struct LimitCase {
    int carried;
    int carriedAfter;
    int drawerAfter;
};

TEST_F(CarriedMoves, AFullStackTakesNothingAndOneBundleShortTakesTheLast) {
    for (const LimitCase c : {LimitCase{12000, 12000, 2000}, LimitCase{11500, 12000, 1500}}) {
        SCOPED_TRACE(c.carried);
        Load({.deposit = 2000, .carried = c.carried});
        LookAt(deposit);
        holder->Pick();
        EXPECT_EQ(Carried(), c.carriedAfter);
        EXPECT_EQ(deposit->Money, c.drawerAfter);
        EXPECT_EQ(ShownBundles(), c.carriedAfter / 500);
    }
}

TEST_F(CarriedMoves, AFullDrawerRefusesTheBundleAndOnlyAPayingDeskOffersARaise) {
    Load({.deposit = kDepositLimit, .withdraw = kWithdrawLimit, .carried = 1000});
    LookAt(deposit);
    holder->Drop();
    EXPECT_EQ(Carried(), 1000);
    EXPECT_EQ(deposit->Money, kDepositLimit);
    EXPECT_FALSE(depositPopup->activeSelf());

    LookAt(withdraw);
    holder->Drop();
    EXPECT_EQ(Carried(), 1000);
    EXPECT_EQ(withdraw->Money, kWithdrawLimit);
    EXPECT_TRUE(withdrawPopup->activeSelf());
}

TEST_F(CarriedMoves, NoTrayInViewMovesNothing) {
    Load({.deposit = 2000, .carried = 1000});
    // The desk itself rather than its tray, then nothing at all.
    ray->currentItem = &deposit->gameObject();
    holder->Pick();
    holder->Drop();
    ray->currentItem = nullptr;
    holder->Pick();
    holder->Drop();
    EXPECT_EQ(Carried(), 1000);
    EXPECT_EQ(deposit->Money, 2000);
}

struct VaultPickCase {
    float cash;
    int carriedAfter;
    int vaultAfter;
    float cashAfter;
};

// A bundle from the vault is the player's cash leaving the bank's total with it. Below one
// bundle of cash the currencies cannot pay it, and handing it over anyway would make money:
// the vault keeps it and nothing changes.
TEST_F(CarriedMoves, AVaultBundleLeavesTheCashTotalWithItAndNeedsTheCashToCoverIt) {
    for (const VaultPickCase c :
         {VaultPickCase{800.0f, 500, 1500, 300.0f}, VaultPickCase{500.0f, 500, 1500, 0.0f},
          VaultPickCase{300.0f, 0, 2000, 300.0f}}) {
        SCOPED_TRACE(c.cash);
        Load({.cash = c.cash, .vault = 2000});
        LookAt(vault);
        holder->Pick();
        EXPECT_EQ(Carried(), c.carriedAfter);
        EXPECT_EQ(vault->Money, c.vaultAfter);
        EXPECT_FLOAT_EQ(score->TotalCoins, c.cashAfter);
        EXPECT_EQ(Logged("Pick failed: not enough cash to take a bundle from the vault."),
                  c.carriedAfter == 0);
    }
}

// Counts the robbery requests, and what the stack and the drawer held when each was made.
class TheifManager : public Component {
    VK_COMPONENT(TheifManager)
  public:
    int calls = 0;
    int carriedAtCall = -1;
    int counterAtCall = -1;
    Counter* watched = nullptr;

    void Start_Robbery() {
        ++calls;
        carriedAtCall = scene().FindObjectOfType<PlayerObjectHolderManager>(true)->Money;
        counterAtCall = watched ? watched->Money : -1;
    }
    static void Reflect(TypeBuilder<TheifManager>& t) {
        t.op("Start_Robbery", &TheifManager::Start_Robbery);
    }
};

struct RobberyCase {
    const char* counter;
    int carried;
    bool asked;
};

TEST_F(CarriedMoves, ADeskPickWithCashInHandAsksForARobberyBeforeTheBundleMoves) {
    if (!TypeRegistry::Get().Find("TheifManager")) TypeOf<TheifManager>();
    if (TypeRegistry::Get().Find("TheifManager")->cppType != std::type_index(typeid(TheifManager)))
        GTEST_SKIP() << "the real TheifManager is built; its own tests cover the robbery";

    for (const RobberyCase c :
         {RobberyCase{"DepositDesk", 1000, true}, RobberyCase{"DepositDesk", 500, false},
          RobberyCase{"DepositDesk", 12000, true},  // asked, then full
          RobberyCase{"WithdrawDesk", 3000, true}, RobberyCase{"Vault", 1000, false},
          RobberyCase{"CashPickTable", 1000, false}}) {
        SCOPED_TRACE(std::string(c.counter) + " " + std::to_string(c.carried));
        Load({.deposit = 2000, .withdraw = 2000, .table = 2000, .carried = c.carried});
        Counter* counter = engine.scene()->Find(c.counter)->GetComponent<Counter>();
        GameObject& thieves = engine.scene()->Spawn("Thieves");
        auto& thief = static_cast<TheifManager&>(
            thieves.Attach(TypeRegistry::Get().Find("TheifManager")->create()));
        thief.watched = counter;
        const int before = counter->Money;

        LookAt(counter);
        holder->Pick();
        EXPECT_EQ(thief.calls, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(thief.carriedAtCall, c.carried);
            EXPECT_EQ(thief.counterAtCall, before);
        }
    }
}

// Everything the player's cash can be: the four drawers and the stack. Carrying moves it
// around and never makes or loses any; the vault and the cash total rise and fall together.
struct Money {
    int held;
    float vaultMinusCash;
};

struct Move {
    const char* what;
    Counter* CarriedCashBank::*counter;
    bool pick;
};

TEST_F(CarriedMoves, CarryingMovesMoneyAroundAndNeverMakesOrLosesAny) {
    Load({.cash = 4000.0f, .vault = 3000, .deposit = 1500, .withdraw = 0, .table = 1000});
    auto money = [this] {
        return Money{vault->Money + deposit->Money + withdraw->Money + table->Money + Carried(),
                     static_cast<float>(vault->Money) - score->TotalCoins};
    };
    const Money start = money();
    const Move moves[] = {
        {"pick deposit", &CarriedCashBank::deposit, true},
        {"pick deposit", &CarriedCashBank::deposit, true},
        {"pick deposit", &CarriedCashBank::deposit, true},
        {"pick empty deposit", &CarriedCashBank::deposit, true},
        {"drop vault", &CarriedCashBank::vault, false},
        {"drop vault", &CarriedCashBank::vault, false},
        {"pick vault", &CarriedCashBank::vault, true},
        {"drop withdraw", &CarriedCashBank::withdraw, false},
        {"pick table", &CarriedCashBank::table, true},
        {"drop deposit", &CarriedCashBank::deposit, false},
        {"pick withdraw", &CarriedCashBank::withdraw, true},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        LookAt(this->*m.counter);
        m.pick ? holder->Pick() : holder->Drop();
        Frames(1);
        const Money now = money();
        EXPECT_EQ(now.held, start.held);
        EXPECT_FLOAT_EQ(now.vaultMinusCash, start.vaultMinusCash);
        EXPECT_EQ(SavedCarried(), Carried());
    }
    EXPECT_EQ(Carried(), 1000);
    EXPECT_EQ(deposit->Money, 500);
    EXPECT_EQ(vault->Money, 3500);

    // The delivery video takes the whole stack into the vault and onto the cash total.
    video.SetMode(ScriptedVideoService::Mode::Watch);
    holder->DeliverCash();
    Wait(3.0f);
    EXPECT_EQ(Carried(), 0);
    EXPECT_EQ(vault->Money, 4500);
    EXPECT_EQ(money().held, start.held);
    EXPECT_FLOAT_EQ(money().vaultMinusCash, start.vaultMinusCash);
    EXPECT_EQ(SavedCarried(), 0);
}

TEST_F(CarriedMoves, ADeliveryTheVaultCannotTakeOrThatIsNotWatchedKeepsTheStack) {
    Load({.cash = 99000.0f, .vault = 99000, .carried = 2000});
    video.SetMode(ScriptedVideoService::Mode::Watch);
    holder->DeliverCash();
    Wait(3.0f);
    EXPECT_EQ(Carried(), 2000);
    EXPECT_EQ(vault->Money, 99000);
    EXPECT_FALSE(gm->panels.VideoNotAvailible->activeSelf());

    video.SetMode(ScriptedVideoService::Mode::None);
    holder->DeliverCash();
    Wait(3.0f);
    EXPECT_EQ(Carried(), 2000);
    EXPECT_TRUE(gm->panels.VideoNotAvailible->activeSelf());
}

}  // namespace
}  // namespace vk::carried
