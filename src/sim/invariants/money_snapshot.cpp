/*
 * Keeps a flat list of the places where a scene holds money, with the amount in each as last read.
 * Discover builds the list from the scene's objects, and Refresh rereads those same entries, so
 * Refresh finds nothing to do until Discover has run. The lookups return pointers into the list,
 * which hold only until the next Discover or Refresh changes it.
 */
#include "sim/invariants/money_snapshot.h"

#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/money_holder.h"
#include "core/score_manager.h"
#include "platform/core/scene.h"

namespace vk {
namespace {

// The component again, if its object is still in the scene and still holds it.
Component* Live(Scene& scene, const PoolState& p) {
    // The id is looked up first because the stored holder pointer may be stale. That pointer is
    // only compared, never followed, until a live component matches it.
    GameObject* o = scene.FindById(p.objectId);
    if (!o || o->IsDestroyed()) return nullptr;
    for (const auto& c : o->components()) {
        if (c.get() == p.holder && !c->IsDestroyed()) return c.get();
    }
    return nullptr;
}

void Read(Component& c, PoolState& p) {
    // A component that reports its own money is read through that interface, whatever its pool.
    // The casts below rely on the pool matching the component's real type, as Discover pairs them.
    if (const auto* money = dynamic_cast<const MoneyHolder*>(&c)) {
        p.value = static_cast<double>(money->MoneyHeld());
        const std::int64_t cap = money->MoneyCapacity();
        // The cash total's cap is what its float can hold, not a limit the game enforces.
        p.limit =
            p.pool == MoneyPool::CashTotal || cap == kNoMoneyLimit ? 0.0 : static_cast<double>(cap);
        return;
    }
    switch (p.pool) {
        case MoneyPool::Drawer: {
            auto& counter = static_cast<Counter&>(c);
            p.value = counter.Money;
            p.limit = counter.MoneyLimit;
            break;
        }
        case MoneyPool::CashTotal:
            p.value = static_cast<ScoreManager&>(c).TotalCoins;
            break;
        case MoneyPool::Carried: {
            auto& holder = static_cast<PlayerObjectHolderManager&>(c);
            p.value = holder.Money;
            p.limit = holder.MoneyLimit;
            break;
        }
        default:
            break;
    }
}

PoolState Make(MoneyPool pool, Component& c, std::string savedKey, bool asFloat) {
    PoolState p;
    p.pool = pool;
    p.holder = &c;
    p.objectId = c.gameObject().id();
    p.name = c.gameObject().Path();
    p.savedKey = std::move(savedKey);
    // The name, key and save format are fixed here; Refresh updates only the value and the limit.
    p.savedAsFloat = asFloat;
    Read(c, p);
    return p;
}

}  // namespace

void MoneySnapshot::Discover(Scene& scene) {
    pools_.clear();
    auto* score = scene.Instance<ScoreManager>();
    // Without a score manager this is null, so no counter is marked as the vault.
    const BankDrawer* vault = score ? score->VaultDrawer() : nullptr;
    for (Counter* c : scene.FindObjectsOfType<Counter>(true)) {
        PoolState p = Make(MoneyPool::Drawer, *c, c->SavedMoneyKey, false);
        p.isVault = c == vault;
        p.department = c->Department;
        pools_.push_back(std::move(p));
    }
    if (score) pools_.push_back(Make(MoneyPool::CashTotal, *score, "TotalMoney", true));
    for (auto* h : scene.FindObjectsOfType<PlayerObjectHolderManager>(true)) {
        pools_.push_back(Make(MoneyPool::Carried, *h, "CashInHand", false));
    }
    // Every other holder of money, whatever part it belongs to: the ATM, gold, ...
    for (const auto& o : scene.objects()) {
        if (o->IsDestroyed()) continue;
        for (const auto& c : o->components()) {
            auto* money = dynamic_cast<MoneyHolder*>(c.get());
            // Find skips holders added by the passes above, so no pool is listed twice and the
            // vault mark and department set there stay.
            if (!money || c->IsDestroyed() || Find(c.get())) continue;
            pools_.push_back(
                Make(money->MoneyKind(), *c, money->MoneySavedKey(), money->MoneySavedAsFloat()));
        }
    }
}

void MoneySnapshot::Refresh(Scene& scene) {
    // Liveness is settled before Read touches the component. Holders that appear later are not
    // picked up here.
    std::erase_if(pools_, [&scene](PoolState& p) {
        Component* c = Live(scene, p);
        if (!c) return true;
        Read(*c, p);
        return false;
    });
}

const PoolState* MoneySnapshot::Find(const Component* holder) const {
    // Compares addresses only, so a holder that is not listed gives null without being read.
    for (const PoolState& p : pools_) {
        if (p.holder == holder) return &p;
    }
    return nullptr;
}

const PoolState* MoneySnapshot::Vault() const {
    for (const PoolState& p : pools_) {
        if (p.isVault) return &p;
    }
    return nullptr;
}

const PoolState* MoneySnapshot::CashTotal() const {
    for (const PoolState& p : pools_) {
        if (p.pool == MoneyPool::CashTotal) return &p;
    }
    return nullptr;
}

}  // namespace vk
