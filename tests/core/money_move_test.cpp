// The one money operation: both sides change or neither, and the ledger sees both.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "core/money_ledger.h"
#include "core/money_move.h"
#include "platform/core/reflect.h"
#include "support/bare_scene.h"

namespace vk {
namespace {

// A holder as small as the interface allows: an amount, a limit, and a rule that refuses.
struct Purse : Component, MoneyHolder {
    VK_COMPONENT(Purse)
  public:
    std::int64_t held = 0;
    // No limit by default; a case that needs a full purse sets its own.
    std::int64_t cap = kNoMoneyLimit;
    bool shut = false;
    // Counts the calls to ApplyMoney. A move that took money and put it back would leave held
    // unchanged, but it would still show here.
    int applied = 0;

    // Differs from Outside, so the ledger checks can tell a purse's entry from that of the outside
    // world.
    MoneyPool MoneyKind() const override { return MoneyPool::Gold; }
    const Component& MoneyOwner() const override { return *this; }
    std::int64_t MoneyHeld() const override { return held; }
    std::int64_t MoneyCapacity() const override { return cap; }
    // An empty string means no objection. The direction and the amount are ignored, so a shut
    // purse refuses both giving and taking.
    std::string MoneyRefusal(bool, std::int64_t) const override {
        return shut ? "the purse is shut" : std::string();
    }
    static void Reflect(TypeBuilder<Purse>&) {}

  protected:
    // Adds the signed change without looking at cap or shut. The refusals in the table therefore
    // have to come from the checks made before this call.
    void ApplyMoney(std::int64_t delta) override {
        held += delta;
        ++applied;
    }
};

// Two purses and the ledger in one scene. The scene belongs to the base, so it exists before these
// members are initialised from it.
struct Bank : test::BareScene {
    Purse& a = scene.Spawn("A").AddComponent<Purse>();
    Purse& b = scene.Spawn("B").AddComponent<Purse>();
    MoneyLedger& ledger = scene.System<MoneyLedger>();
};

// Names an end of a move in the table, where the purses do not exist yet. Outside becomes a null
// holder.
enum class End { A, B, Outside };

// One row holds the state before the move, the request, and the expected result with both balances
// after it. For a refused move the balances after equal those before.
struct MoveCase {
    const char* label;
    std::int64_t aHeld, aCap, bHeld, bCap;
    bool aShut;
    End from, to;
    std::int64_t amount;
    MoneyMoveResult result;
    std::int64_t aAfter, bAfter;
};

constexpr std::int64_t kNone = kNoMoneyLimit;

// The limit is inclusive: 500 added to 500 under a limit of 1000 is Moved. A purse already past
// its limit takes nothing, not even 1. In the huge case b has room for 5 and is offered 10, so the
// answer is NoRoom. The outside never runs short and never fills up, but a move needs a purse on
// at least one end.
const MoveCase kMoves[] = {
    {"a to b", 800, kNone, 0, 1000, false, End::A, End::B, 500, MoneyMoveResult::Moved, 300, 500},
    {"all of a", 500, kNone, 0, kNone, false, End::A, End::B, 500, MoneyMoveResult::Moved, 0, 500},
    {"b fills exactly", 500, kNone, 500, 1000, false, End::A, End::B, 500, MoneyMoveResult::Moved,
     0, 1000},
    {"more than a holds", 400, kNone, 0, kNone, false, End::A, End::B, 500,
     MoneyMoveResult::NotEnough, 400, 0},
    {"past b's limit", 800, kNone, 600, 1000, false, End::A, End::B, 500, MoneyMoveResult::NoRoom,
     800, 600},
    {"b already over its limit", 800, kNone, 1200, 1000, false, End::A, End::B, 1,
     MoneyMoveResult::NoRoom, 800, 1200},
    {"negative", 800, kNone, 0, kNone, false, End::A, End::B, -5, MoneyMoveResult::BadAmount, 800,
     0},
    {"a shut", 800, kNone, 0, kNone, true, End::A, End::B, 500, MoneyMoveResult::Refused, 800, 0},
    {"a to itself", 800, kNone, 0, kNone, false, End::A, End::A, 500, MoneyMoveResult::SameHolder,
     800, 0},
    {"a fee from outside", 0, 1000, 0, kNone, false, End::Outside, End::A, 50,
     MoneyMoveResult::Moved, 50, 0},
    {"a purchase to outside", 300, kNone, 0, kNone, false, End::A, End::Outside, 300,
     MoneyMoveResult::Moved, 0, 0},
    {"outside to outside", 0, kNone, 0, kNone, false, End::Outside, End::Outside, 5,
     MoneyMoveResult::SameHolder, 0, 0},
    {"huge amounts do not overflow", 10, kNone, kNone - 5, kNone, false, End::A, End::B, 10,
     MoneyMoveResult::NoRoom, 10, kNone - 5},
    {"nothing moves nothing", 10, kNone, 0, kNone, false, End::A, End::B, 0, MoneyMoveResult::Moved,
     10, 0},
};

TEST(MoneyMove, MovesBothSidesOrNeitherAndTheLedgerSeesBoth) {
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE(c.label);
        // A new bank for each row, so the applied counters and the ledger start empty.
        Bank bank;
        bank.a.held = c.aHeld;
        bank.a.cap = c.aCap;
        bank.a.shut = c.aShut;
        bank.b.held = c.bHeld;
        bank.b.cap = c.bCap;
        auto end = [&bank](End e) -> MoneyHolder* {
            return e == End::A   ? static_cast<MoneyHolder*>(&bank.a)
                   : e == End::B ? static_cast<MoneyHolder*>(&bank.b)
                                 : nullptr;
        };
        // Runs before the move and before the log capture. If it changed a balance, the checks on
        // held and applied below would notice.
        EXPECT_EQ(CheckMoneyMove(end(c.from), end(c.to), c.amount), c.result)
            << "the dry check agrees";
        LogCapture lines(bank.log);
        const MoneyMoveResult r =
            MoveMoney(bank.scene, end(c.from), end(c.to), c.amount, MoneyReason::Fee);
        EXPECT_EQ(r, c.result) << MoneyMoveResultName(r);
        EXPECT_EQ(bank.a.held, c.aAfter);
        EXPECT_EQ(bank.b.held, c.bAfter);

        if (r != MoneyMoveResult::Moved) {
            // Neither side may be touched at all on a refusal, not even for a moment.
            EXPECT_EQ(bank.a.applied + bank.b.applied, 0);
            EXPECT_TRUE(bank.ledger.moves().empty());
            // With both ends outside there is no holder to speak of, so no log line is demanded.
            if (end(c.from) || end(c.to)) {
                ASSERT_EQ(lines.Lines().size(), 1u) << "a refusal says why, once";
                EXPECT_NE(lines.Lines()[0].text.find("Fee of"), std::string::npos)
                    << lines.Lines()[0].text;
            }
            continue;
        }
        EXPECT_TRUE(lines.Lines().empty());
        // Moving zero succeeds, yet it leaves no entries, since nothing changed hands.
        if (c.amount == 0) {
            EXPECT_TRUE(bank.ledger.moves().empty());
            continue;
        }
        // The outside gets an entry too, so a fee or a purchase also makes two and the ledger
        // always balances: -50 for the outside and +50 for a.
        ASSERT_EQ(bank.ledger.moves().size(), 2u) << "one entry per side";
        double sum = 0.0;
        for (const MoneyMove& m : bank.ledger.moves()) {
            sum += m.delta;
            EXPECT_STREQ(m.op, "Fee");
        }
        EXPECT_EQ(sum, 0.0) << "what one side gives the other takes";
        // The giver is recorded first, with a negative change, and the taker second. An outside
        // end has a null holder and the pool Outside.
        const MoneyMove& given = bank.ledger.moves()[0];
        const MoneyMove& taken = bank.ledger.moves()[1];
        EXPECT_EQ(given.holder, end(c.from) ? &end(c.from)->MoneyOwner() : nullptr);
        EXPECT_EQ(given.pool, end(c.from) ? MoneyPool::Gold : MoneyPool::Outside);
        EXPECT_EQ(taken.holder, end(c.to) ? &end(c.to)->MoneyOwner() : nullptr);
        EXPECT_EQ(given.delta, static_cast<double>(-c.amount));
    }
}

TEST(MoneyMove, EveryReasonHasItsOwnName) {
    std::set<std::string> names;
    // Walks the values from 0 up to Debug, so Debug has to stay the last reason; one added after
    // it would not be visited.
    for (int i = 0; i <= static_cast<int>(MoneyReason::Debug); ++i) {
        const std::string name = MoneyReasonName(static_cast<MoneyReason>(i));
        EXPECT_NE(name, "?") << i;
        // insert reports false for a name already in the set, which catches two reasons sharing
        // one.
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
    }
}

}  // namespace
}  // namespace vk
