#include "sim/invariants/money_snapshot.h"

#include "cash/atm.h"
#include "cash/cash_to_gold_conversion.h"
#include "cash/counter.h"
#include "cash/player_object_holder_manager.h"
#include "core/score_manager.h"
#include "platform/core/scene.h"

namespace vk {
namespace {

// The component again, if its object is still in the scene and still holds it.
Component* Live(Scene& scene, const PoolState& p) {
    GameObject* o = scene.FindById(p.objectId);
    if (!o || o->IsDestroyed()) return nullptr;
    for (const auto& c : o->components()) {
        if (c.get() == p.holder && !c->IsDestroyed()) return c.get();
    }
    return nullptr;
}

void Read(Component& c, PoolState& p) {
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
        case MoneyPool::Atm: {
            auto& atm = static_cast<Atm&>(c);
            p.value = atm.Money;
            p.limit = atm.MoneyLimit;
            break;
        }
        case MoneyPool::Gold:
            p.value = static_cast<CashToGoldConversion&>(c).CashAmount;
            p.limit = CashToGoldConversion::kGoldCap;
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
    p.savedAsFloat = asFloat;
    Read(c, p);
    return p;
}

}  // namespace

void MoneySnapshot::Discover(Scene& scene) {
    pools_.clear();
    auto* score = scene.Instance<ScoreManager>();
    const Counter* vault = score ? score->VaultCounter() : nullptr;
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
    for (Atm* atm : scene.FindObjectsOfType<Atm>(true)) {
        pools_.push_back(Make(MoneyPool::Atm, *atm, atm->SavedMoneyKey, false));
    }
    for (auto* gold : scene.FindObjectsOfType<CashToGoldConversion>(true)) {
        pools_.push_back(Make(MoneyPool::Gold, *gold, "money", false));
    }
}

void MoneySnapshot::Refresh(Scene& scene) {
    std::erase_if(pools_, [&scene](PoolState& p) {
        Component* c = Live(scene, p);
        if (!c) return true;
        Read(*c, p);
        return false;
    });
}

const PoolState* MoneySnapshot::Find(const Component* holder) const {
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
