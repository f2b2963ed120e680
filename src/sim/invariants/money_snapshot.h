#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cash/departments.h"
#include "core/money_ledger.h"

namespace vk {

class Component;
class Scene;

// One place money sits, as a frame left it.
struct PoolState {
    MoneyPool pool = MoneyPool::Drawer;
    const Component* holder = nullptr;
    std::uint64_t objectId = 0;  // the holder's object, to tell a live holder from a freed one
    std::string name;            // "Vault", "Desks/DepositDesk", ... for messages
    bool isVault = false;        // the vault the cash total moves with
    Countertype department = Countertype::Deposit;  // of a drawer
    double value = 0.0;
    double limit = 0.0;    // the most it may hold; 0 for the cash total (no limit)
    std::string savedKey;  // where its owner keeps it; empty when it keeps none
    bool savedAsFloat = false;
};

// Every pool of a scene. The pools are found once per scene (counters, the carried stack, the
// cash total and an ATM do not come and go); each frame only reads them again.
class MoneySnapshot {
  public:
    // Finds the pools of `scene` and reads them.
    void Discover(Scene& scene);
    // Reads the pools found before; a holder gone from the scene is dropped.
    void Refresh(Scene& scene);

    const std::vector<PoolState>& pools() const { return pools_; }
    const PoolState* Find(const Component* holder) const;
    const PoolState* Vault() const;
    const PoolState* CashTotal() const;

  private:
    std::vector<PoolState> pools_;
};

}  // namespace vk
