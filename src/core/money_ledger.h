#pragma once

#include <vector>

#include "platform/core/scene.h"

namespace vk {

class Component;

// Where the bank's money sits: a counter's drawer (desks, vault, generated-cash table), the
// player's cash total, the carried stack, the ATM, gold, the showroom's cars, stocks, what
// thieves carry off. `Outside` is the world beyond the bank: customers, sponsors, suppliers.
enum class MoneyPool { Drawer, CashTotal, Carried, Atm, Gold, Showroom, Stocks, Thieves, Outside };

// The name of a pool in messages ("Drawer", "CashTotal", ...).
const char* MoneyPoolName(MoneyPool pool);

// One change of one pool, as its owner made it.
struct MoneyMove {
    MoneyPool pool = MoneyPool::Drawer;
    const Component* holder = nullptr;  // nullptr for the outside
    double delta = 0.0;
    const char* op = "";  // why: a MoneyReason's name, or the owner's own word
    int scope = -1;       // index into MoneyLedger::scopes(), -1 outside every named operation
};

// A named operation that moves money between pools (a pick, a served customer, a purchase):
// the moves made while it runs belong to it, so a checker can test that it balances.
struct MoneyScopeRecord {
    const char* name = "";
    const Component* at = nullptr;
    int amount = 0;
};

// A record of money moves that exists only while a checker asks for it: the owners of the
// money report through NoteMoney and MoneyScope, which do nothing when the scene holds no
// ledger. The checker reads and clears it between frames.
class MoneyLedger : public SceneSystem {
  public:
    explicit MoneyLedger(Scene&) {}

    void Record(MoneyPool pool, const Component* holder, double delta, const char* op);
    // A scope inside another is part of it (a pick that spends through Subpoint is one pick),
    // unless it is `separate`: money of its own that joins the bank on the way (the onboarding
    // bonus paid when a pick completes a step).
    void BeginScope(const char* name, const Component* at, int amount, bool separate);
    void EndScope();

    const std::vector<MoneyMove>& moves() const { return moves_; }
    const std::vector<MoneyScopeRecord>& scopes() const { return scopes_; }
    bool inScope() const { return !open_.empty(); }
    void Clear();

  private:
    std::vector<MoneyMove> moves_;
    std::vector<MoneyScopeRecord> scopes_;
    std::vector<int> open_;  // the record each open scope writes to, innermost last
};

// What the money's owners call right after a pool changed.
void NoteMoney(Scene& scene, MoneyPool pool, const Component& holder, double delta, const char* op);

class MoneyScope {
  public:
    MoneyScope(Scene& scene, const char* name, const Component* at, int amount = 0,
               bool separate = false);
    ~MoneyScope();
    MoneyScope(const MoneyScope&) = delete;
    MoneyScope& operator=(const MoneyScope&) = delete;

  private:
    MoneyLedger* ledger_;
};

}  // namespace vk
