/*
 * Keeps the bank's running totals in the save store, shows them as texts, books fees into the
 * vault and opens desks once per saved game. Most totals go through AddToTotal, which stores the
 * new value and refreshes its text. Fees for withdrawals, loans and bills first pass through
 * BookFee, which moves the money and records the total only if the drawer really took it. The
 * unlock methods check a saved flag before acting and set it so that a later call does nothing.
 */
#include "core/bank_info.h"
#include "core/game_events.h"
#include "core/task_arrows.h"

#include <cstdint>
#include <limits>

#include "core/bank_drawer.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/saved_numbers.h"
#include "core/score_manager.h"
#include "platform/base/log.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

// Every ledger total and the text that shows it.
struct Shown {
    const char* key;
    // A pointer to member rather than a Text pointer, so the table can be constant and still be
    // applied to whichever BankInfo is showing it.
    Text* BankInfo::*text;
};
// Each key must match the one its Add method stores under; otherwise the text would fall back to 0
// at the next start. The used cash is absent because it has no text of its own.
constexpr Shown kShownTotals[] = {
    {"C_Deposit", &BankInfo::Deposit},   {"Deposit_Cus", &BankInfo::DepositCustomers},
    {"C_Withdraw", &BankInfo::Withdraw}, {"Withdraw_Cus", &BankInfo::WithdrawCustomers},
    {"C_LoanGiven", &BankInfo::Loan},    {"Loan_Cus", &BankInfo::LoanCustomers},
    {"C_LoanRec", &BankInfo::Recoverd},  {"Recover_Cus", &BankInfo::RecoveryCustomers},
    {"AtmFee", &BankInfo::ATMTax},       {"LoanFee", &BankInfo::LoanTax},
    {"WidraFee", &BankInfo::WidtrawTax}, {"BT", &BankInfo::BillTax},
    {"BR", &BankInfo::BillsReturn},
};

constexpr const char* kUsedCashKey = "UsedCash";

// Texts are optional, and AddUsedcash deliberately passes nullptr, so a missing one is skipped.
void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}

void HideFirstChild(GameObject* desk) {
    if (!desk) return;
    if (Transform* child = desk->transform().GetChild(0)) child->gameObject().SetActive(false);
}

}  // namespace

// The first BankInfo keeps the role, unlike RackManager, where the last one created takes over.
void BankInfo::Awake() {
    scene().RegisterInstance<BankInfo>(this, InstancePolicy::FirstStays);
}

void BankInfo::Start() {
    ShowAll();
}

// Without a store each total reads 0. Without a ScoreManager the vault text keeps what it had.
void BankInfo::ShowAll() {
    const SaveStore* store = services().store;
    for (const Shown& s : kShownTotals) {
        SetText(this->*s.text, std::to_string(store ? LoadSavedInt(*this, s.key, 0) : 0));
    }
    if (const auto* sm = scene().Instance<ScoreManager>()) {
        SetText(VaultAmount, CashText(sm->TotalCoins));
    }
    GetCounter_Cash();
}

// Returns whether the amount was stored, which callers use to decide if a customer is counted too.
// Negative amounts are refused before the store is touched, but zero is accepted.
bool BankInfo::AddToTotal(const char* op, const std::string& key, int amount, Text* shown) {
    if (amount < 0) {
        log().Error(std::string(op) + " failed: negative amount " + std::to_string(amount) + ".");
        return false;
    }
    SaveStore* store = services().store;
    if (!store) return false;
    store->StoreInt(key, GrowCounter(scene(), LoadSavedInt(*this, key, 0), amount, key.c_str()));
    // Reads the value back from the store, so the text shows what was saved rather than what was
    // asked for.
    SetText(shown, std::to_string(LoadSavedInt(*this, key, 0)));
    return true;
}

// The customer is counted only after the amount is accepted: -5 changes neither total, while 0
// still adds one customer. The withdrawal, loan and recovery methods below follow the same rule.
void BankInfo::AddDepositcash(int value) {
    if (AddToTotal("AddDepositcash", "C_Deposit", value, Deposit)) {
        AddToTotal("AddDepositcash", "Deposit_Cus", 1, DepositCustomers);
    }
}

void BankInfo::AddWithdrawcash(int value) {
    if (AddToTotal("AddWithdrawcash", "C_Withdraw", value, Withdraw)) {
        AddToTotal("AddWithdrawcash", "Withdraw_Cus", 1, WithdrawCustomers);
    }
}

void BankInfo::AddLoancash(int value) {
    if (AddToTotal("AddLoancash", "C_LoanGiven", value, Loan)) {
        AddToTotal("AddLoancash", "Loan_Cus", 1, LoanCustomers);
    }
}

void BankInfo::AddLoanReccash(int value) {
    if (AddToTotal("AddLoanReccash", "C_LoanRec", value, Recoverd)) {
        AddToTotal("AddLoanReccash", "Recover_Cus", 1, RecoveryCustomers);
    }
}

// Only the total grows. Unlike the fees that use BookFee, this puts no money into the vault and
// publishes no FeeBooked.
void BankInfo::AddAtmTax(int Tax) {
    AddToTotal("AddAtmTax", "AtmFee", Tax, ATMTax);
}

void BankInfo::AddWithdrawTax(int Tax) {
    BookFee("AddWithdrawTax", "WidraFee", Tax, WidtrawTax);
}

void BankInfo::AddLoanTax(int Tax) {
    BookFee("AddLoanTax", "LoanFee", Tax, LoanTax);
}

void BankInfo::Update_TotalTaxofBill(int CurruntBill) {
    BookFee("Update_TotalTaxofBill", "BT", CurruntBill, BillTax);
}

// A plain running total as well; no drawer is touched.
void BankInfo::AddBillReturn(int Billspaid) {
    AddToTotal("AddBillReturn", "BR", Billspaid, BillsReturn);
}

// The on-screen counter cash includes this total, but its text changes only at the next
// GetCounter_Cash.
void BankInfo::AddUsedcash(int value) {
    if (!AddToTotal("AddUsedcash", kUsedCashKey, value, nullptr)) return;
    log().Info("Used cash total: " + std::to_string(LoadSavedInt(*this, kUsedCashKey, 0)));
}

// Asks the ScoreManager directly, without the registry lookup that FindVaultDrawer tries first.
BankDrawer* BankInfo::VaultDrawer() const {
    const auto* sm = scene().Instance<ScoreManager>();
    return sm ? sm->VaultDrawer() : nullptr;
}

// The order matters: the drawer takes the money first, and only then do the cash total, the ledger
// total and the event follow. Any early return leaves those three unchanged.
void BankInfo::BookFee(const char* op, const std::string& key, int fee, Text* shown) {
    if (fee < 0) {
        log().Error(std::string(op) + " failed: negative fee " + std::to_string(fee) + ".");
        return;
    }
    if (fee == 0) return;  // a small transaction earns nothing to book
    auto* sm = scene().Instance<ScoreManager>();
    BankDrawer* vault = VaultDrawer();
    if (!sm || !vault) {
        log().Warning(std::string(op) + ": no vault to book the fee into.");
        return;
    }
    if (!vault->DrawerCanDeposit(fee)) return;  // a fee the vault cannot take is dropped
    // The deposit call returns nothing, so the change in balance is the proof that it worked. From
    // 1000, a fee of 25 must leave 1025; a drawer still at 1000 gives a difference of 0, and
    // nothing more is booked.
    const int before = vault->DrawerMoney();
    vault->DrawerDepositFor(fee, MoneyReason::Fee);
    if (vault->DrawerMoney() - before != fee) return;
    sm->AddPointsFor(static_cast<float>(fee), MoneyReason::Fee);
    // The fee is above zero by now, so the negative check cannot fail. The result is ignored:
    // without a store the event still goes out, because the money has already moved.
    AddToTotal(op, key, fee, shown);
    scene().events().Publish(FeeBooked{fee});
}

// Both the vault and the cash total must cover the amount before anything is taken. A charge that
// fails either test is dropped whole, never taken in part.
void BankInfo::ChargeForCleaning(int amount) {
    if (amount < 0) {
        log().Error("ChargeForCleaning failed: negative amount " + std::to_string(amount) + ".");
        return;
    }
    auto* sm = scene().Instance<ScoreManager>();
    BankDrawer* vault = VaultDrawer();
    if (!sm || !vault) {
        log().Warning("ChargeForCleaning: no vault to charge.");
        return;
    }
    if (!vault->DrawerCanWithdraw(amount)) return;
    // Subpoint takes nothing from a smaller cash total; showing a charge then would be a lie.
    if (sm->TotalCoins < static_cast<float>(amount)) {
        log().Info("ChargeForCleaning skipped: the cash total is below the charge.");
        return;
    }
    // The drawer was only asked whether it could pay; the taking goes through the ScoreManager.
    // The text then shows this one charge, not a running sum.
    sm->SubpointFor(amount, MoneyReason::Charge);
    SetText(CleaningCharges, std::to_string(amount));
}

// Adds the used cash to the saved money of the department drawers, leaving the vault out. Used
// cash of 200 with drawers at 1000, missing and 500 shows 1700. The sum is 64-bit because several
// int amounts together can exceed an int.
void BankInfo::GetCounter_Cash() {
    const SaveStore* store = services().store;
    std::int64_t sum = store ? LoadSavedInt(*this, kUsedCashKey, 0) : 0;
    if (const BankDesks* desks = FindBankDesks(scene()); desks && store) {
        for (const BankDrawer* c : desks->DepartmentDrawers()) {
            // Reads the saved amount, not DrawerMoney, so the result depends on what each drawer
            // last stored. Two drawers sharing a key would have the same money counted twice.
            if (c) sum += LoadSavedInt(*this, c->DrawerSavedKey(), 0, saved::kMoney);
        }
    } else {
        log().Warning("GetCounter_Cash: no counter registry; only the used cash is counted.");
    }
    SetText(CounterCash_text, std::to_string(sum));
    // Refreshed here too, so that calling this method alone keeps both amounts on the board
    // current.
    if (const auto* sm = scene().Instance<ScoreManager>()) {
        SetText(VaultAmount, CashText(sm->TotalCoins));
    }
}

// Only a stored 1 means opened. Without a store the answer is false, so an unlock then runs again
// on each call.
bool BankInfo::AlreadyOpened(const char* op, const char* key) {
    const SaveStore* store = services().store;
    if (!store || store->LoadInt(key, 0) != 1) return false;
    log().Info(std::string(op) + ": already opened in this saved game.");
    return true;
}

// The key must be the one the caller passed to AlreadyOpened, or the desk would be opened anew
// each time. A missing desk does not stop the event or the saved flag.
void BankInfo::OpenDesk(GameObject* desk, TerminalCover cover, const char* key) {
    GameManager::SetInteractable(desk, true);
    HideFirstChild(desk);
    scene().events().Publish(TerminalDeskOpened{cover});
    if (SaveStore* store = services().store) store->StoreInt(key, 1);
}

// Uses two flags: "UnlockWithdrawDesk" guards the whole method, and "W_Unlock" guards only the
// guidance.
void BankInfo::UnlockWithdrawDesk() {
    if (AlreadyOpened("UnlockWithdrawDesk", "UnlockWithdrawDesk")) return;
    GameManager* gm = scene().Instance<GameManager>();
    GameObject* desk = gm ? gm->WithdrawDesk : nullptr;
    GameManager::SetInteractable(desk, true);
    HideFirstChild(desk);
    SaveStore* store = services().store;
    if (store) store->StoreInt("UnlockWithdrawDesk", 1);
    // If "W_Unlock" is already set, the desk still opens, but without the task, arrow, indicator
    // or TerminalDeskOpened event. Without a store this part is skipped as well.
    if (store && store->LoadInt("W_Unlock", 0) == 0) {
        if (gm) gm->SetTask("Unlock WithDraw Desk");
        if (GameObject* arrow = TaskArrow(scene(), &TaskArrows::WithdrawPc_Arrow)) {
            arrow->SetActive(true);
        }
        scene().events().Publish(TerminalDeskOpened{TerminalCover::Withdraw});
        GameManager::SetIndicator(desk, true);
        store->StoreInt("W_Unlock", 1);
    }
}

// The saved key is spelled "UnlocAtm", unlike the method. Existing saved games hold that spelling,
// so changing it would unlock the desk a second time.
void BankInfo::UnlockAtmDesk() {
    if (AlreadyOpened("UnlockAtmDesk", "UnlocAtm")) return;
    if (SaveStore* store = services().store) store->StoreInt("UnlocAtm", 1);
    GameManager* gm = scene().Instance<GameManager>();
    GameManager::SetInteractable(gm ? gm->Atm_Machine : nullptr, true);
    scene().events().Publish(AtmDeskUnlocked{});
    const auto* sm = scene().Instance<ScoreManager>();
    // The indicator goes on the vault, not the ATM, because the cash must be fetched first.
    // PickedBundlesForAtm later lights the ATM's own indicator.
    GameManager::SetIndicator(sm ? sm->Vault : nullptr, true);
}

// A missing game manager passes a null desk on, and OpenDesk still announces and saves the unlock.
// The recovery and bills desks below take the same path with their own cover and key.
void BankInfo::UnlockLoanDesk() {
    if (AlreadyOpened("UnlockLoanDesk", "UnlockLoanDesk")) return;
    GameManager* gm = scene().Instance<GameManager>();
    OpenDesk(gm ? gm->LoanDesk : nullptr, TerminalCover::Loan, "UnlockLoanDesk");
    log().Info("You Have Unlocked Loan Dept");
}

void BankInfo::UnlockLoanRecDesk() {
    if (AlreadyOpened("UnlockLoanRecDesk", "UnlockLoanRecDesk")) return;
    GameManager* gm = scene().Instance<GameManager>();
    OpenDesk(gm ? gm->RecoveryDesk : nullptr, TerminalCover::LoanRecovery, "UnlockLoanRecDesk");
    log().Info("You Have Unlocked Recovery Dept");
}

void BankInfo::UnlockBillsDesk() {
    if (AlreadyOpened("UnlockBillsDesk", "UnlockBillsDesk")) return;
    GameManager* gm = scene().Instance<GameManager>();
    OpenDesk(gm ? gm->BillsDesk : nullptr, TerminalCover::Bills, "UnlockBillsDesk");
}

// Registers the texts as fields and the booking and unlocking methods as operations callable by
// name. ShowAll and the helpers AddToTotal, BookFee and OpenDesk are not registered, so they are
// reached only from code.
void BankInfo::Reflect(TypeBuilder<BankInfo>& t) {
    using B = BankInfo;
    t.field("Deposit", &B::Deposit)
        .field("DepositCustomers", &B::DepositCustomers)
        .field("Withdraw", &B::Withdraw)
        .field("WithdrawCustomers", &B::WithdrawCustomers)
        .field("Loan", &B::Loan)
        .field("LoanCustomers", &B::LoanCustomers)
        .field("Recoverd", &B::Recoverd)
        .field("RecoveryCustomers", &B::RecoveryCustomers)
        .field("VaultAmount", &B::VaultAmount)
        .field("ATMTax", &B::ATMTax)
        .field("LoanTax", &B::LoanTax)
        .field("WidtrawTax", &B::WidtrawTax)
        .field("BillTax", &B::BillTax)
        .field("BillsReturn", &B::BillsReturn)
        .field("CounterCash_text", &B::CounterCash_text)
        .field("CleaningCharges", &B::CleaningCharges)
        .op("AddDepositcash", &B::AddDepositcash)
        .op("AddWithdrawcash", &B::AddWithdrawcash)
        .op("AddLoancash", &B::AddLoancash)
        .op("AddLoanReccash", &B::AddLoanReccash)
        .op("AddAtmTax", &B::AddAtmTax)
        .op("AddWithdrawTax", &B::AddWithdrawTax)
        .op("AddLoanTax", &B::AddLoanTax)
        .op("Update_TotalTaxofBill", &B::Update_TotalTaxofBill)
        .op("AddBillReturn", &B::AddBillReturn)
        .op("AddUsedcash", &B::AddUsedcash)
        .op("ChargeForCleaning", &B::ChargeForCleaning)
        .op("GetCounter_Cash", &B::GetCounter_Cash)
        .op("UnlockWithdrawDesk", &B::UnlockWithdrawDesk)
        .op("UnlockAtmDesk", &B::UnlockAtmDesk)
        .op("UnlockLoanDesk", &B::UnlockLoanDesk)
        .op("UnlockLoanRecDesk", &B::UnlockLoanRecDesk)
        .op("UnlockBillsDesk", &B::UnlockBillsDesk);
}

}  // namespace vk
