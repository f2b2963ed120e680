#pragma once

#include <string>

#include <vector>
#include "core/money_reason.h"

namespace vk {

class Scene;

// A cash drawer as the bank's own flow sees it: the vault and the desks' drawers. The cash
// folder's Counter is the one kind; core reaches drawers only through this. The tests work as
// the counter's own: they leave the counter's answer set and say what it was.
class BankDrawer {
  public:
    virtual ~BankDrawer() = default;
    virtual int DrawerMoney() const = 0;
    virtual const std::string& DrawerSavedKey() const = 0;
    virtual bool DrawerCanDeposit(int amount) = 0;
    virtual bool DrawerCanWithdraw(int amount) = 0;
    virtual void DrawerDeposit(int amount) = 0;
    virtual void DrawerWithdraw(int amount) = 0;
    // The same, naming why the money comes or goes for the ledger.
    virtual void DrawerDepositFor(int amount, MoneyReason why) {
        (void)why;
        DrawerDeposit(amount);
    }
    virtual void DrawerWithdrawFor(int amount, MoneyReason why) {
        (void)why;
        DrawerWithdraw(amount);
    }
    // Blocked, a desk takes no customers (the bills desk while a bill debt stands).
    virtual void DrawerSetBlocked(bool blocked) = 0;
};

// The counter registry as core sees it (the cash folder's RackManager): the vault and the
// department drawers, every one may be missing.
class BankDesks {
  public:
    virtual ~BankDesks() = default;
    virtual BankDrawer* VaultDrawer() const = 0;
    virtual BankDrawer* BillsDrawer() const = 0;
    // Deposit, withdrawal, loan, loan recovery and bills, in that order.
    virtual std::vector<BankDrawer*> DepartmentDrawers() const = 0;
};

// The registry that claimed the scene's desks slot last, or nullptr.
BankDesks* FindBankDesks(Scene& scene);
// The bank vault's drawer: the registry's vault, else the currencies' one.
BankDrawer* FindVaultDrawer(Scene& scene);

}  // namespace vk
