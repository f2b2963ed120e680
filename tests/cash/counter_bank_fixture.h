/*
 * Builds a bank scene in code and runs it against the test's own store. A test saves its keys,
 * calls Load() and then works through the component pointers and DeskParts that Build() filled in.
 * Build() wires every object before it wakes any, and one fixed step after loading starts play.
 * Restart() loads the same scene again over the same store, which replaces those pointers, so a
 * test must not go on using copies it took earlier.
 */
#pragma once

// A small bank built in code for the counter and registry tests: the real currencies, ledger,
// game flow, onboarding tracker and counter registry, a vault and the five customer desks,
// each desk with its displays and popups. Saved keys set before Load() are what the bank
// starts from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/bank_info.h"
#include "core/game_manager.h"
#include "core/score_manager.h"
#include "core/store_purchase.h"
#include "platform/media/look.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "support/small_bank.h"

namespace vk::testing {

// What the tests read of one desk besides its Counter.
struct DeskParts {
    // These pointers do not own anything: they refer to objects of the loaded scene and are filled
    // in anew each time the desk is built.
    Counter* counter = nullptr;
    Text* text = nullptr;
    GameObject* textPanel = nullptr;
    Slider* slider = nullptr;
    std::vector<GameObject*> bundles;
    GameObject* lockImage = nullptr;
    GameObject* status = nullptr;
    GameObject* unlockPopup = nullptr;
    GameObject* limitPopup = nullptr;
    Text* limitText = nullptr;
    Text* priceText = nullptr;
    Button* cashRaise = nullptr;
    Button* videoRaise = nullptr;
    Image* currentBar = nullptr;
    Image* nextBar = nullptr;
    GameObject* blockVisuals = nullptr;
    GameObject* unblockPopup = nullptr;
    Text* remaining = nullptr;
    GameObject* employee = nullptr;
    GameObject* timerPanel = nullptr;
    Text* timerText = nullptr;
};

// The fixed description a desk is built from. Every field ends up on the Counter before it wakes,
// the key stem by way of the five saved keys.
struct DeskSetup {
    const char* name;
    Countertype department;
    const char* key;  // the stem of the desk's saved keys
    bool unlockedAtStart;
    bool staffOnly;
    int limit;
};

// The bank's drawers: vault and five customer desks.
inline constexpr DeskSetup kVault{"Vault", Countertype::BankVault, "V", true, true, 100000};
// The only customer desk unlocked at the start. Its limit of 1000 is a fifth of the other customer
// desks' 5000, so it takes little money to fill.
inline constexpr DeskSetup kDeposit{"DepositCounter", Countertype::Deposit, "D", true, false, 1000};
inline constexpr DeskSetup kWithdraw{
    "WithdrawCounter", Countertype::WithDraw, "W", false, false, 5000};
inline constexpr DeskSetup kLoan{"LoanCounter", Countertype::GiveLoan, "L", false, false, 5000};
inline constexpr DeskSetup kLoanRec{
    "LoanRecCounter", Countertype::LoanRecovery, "LR", false, false, 5000};
inline constexpr DeskSetup kBills{"BillsCounter", Countertype::BillPay, "B", false, false, 5000};

class CounterBank : public EngineTest {
  protected:
    ScoreManager* score = nullptr;
    BankInfo* bank = nullptr;
    GameManager* gm = nullptr;
    storePurchase* tracker = nullptr;
    RackManager* rack = nullptr;
    GameObject* vaultThing = nullptr;
    GameObject* refillButton = nullptr;
    DeskParts vault, deposit, withdraw, loan, loanRec, bills;

    // A fresh save skips the first-start grant unless a test asks for it.
    void SetUp() override { store.StoreInt("StartAmount", 1); }

    // Cash on hand and the vault's money move together in the game; tests start them so.
    void GiveCash(int cash) {
        // The two amounts live under separate keys and in different types: GiveCash(20000) stores
        // 20000.0 as TotalMoney and the whole number 20000 as V_Money. Call it before Load() for
        // the bank to start from them.
        store.StoreFloat("TotalMoney", static_cast<float>(cash));
        store.StoreInt(MoneyKey(kVault), cash);
    }
    // A key is the desk's stem, an underscore and a suffix, so the deposit desk's money is
    // D_Money. The underscore keeps stems that begin alike apart, as in L_Limit and LR_Limit.
    static std::string MoneyKey(const DeskSetup& d) { return std::string(d.key) + "_Money"; }
    static std::string LimitKey(const DeskSetup& d) { return std::string(d.key) + "_Limit"; }
    static std::string LockKey(const DeskSetup& d) { return std::string(d.key) + "_Lock"; }
    static std::string PriceKey(const DeskSetup& d) { return std::string(d.key) + "_Price"; }
    static std::string HireKey(const DeskSetup& d) { return std::string(d.key) + "_Hired"; }

    void Load() {
        // The builder captures the fixture and is kept under the name Bank, which is how Restart()
        // can build the scene again without registering it.
        engine.scenes().Register("Bank", [this](Scene& s) { Build(s); });
        // A failed ASSERT returns from this helper only; the test body goes on unless it checks
        // for a fatal failure itself.
        ASSERT_TRUE(engine.scenes().LoadScene("Bank"));
        engine.StepFixed();  // start of play
    }
    void Restart() {
        // The store is left as it is, so the new bank starts from whatever play saved before this
        // call.
        ASSERT_TRUE(engine.scenes().LoadScene("Bank"));
        engine.StepFixed();
    }

    // The odd default marks a key that was never saved, which would otherwise look the same as a
    // stored 0.
    int Saved(const std::string& key) { return store.LoadInt(key, -12345); }
    // Text and background are set separately, so a test that cares whether the player sees a
    // notice has to ask NoticeShown() as well.
    std::string Notice() const { return gm->notices.Unlock_Text->text; }
    bool NoticeShown() const { return gm->notices.Unlock_Text_Bg->activeSelf(); }
    int VaultMoney() const { return vault.counter->Money; }
    float Cash() const { return score->TotalCoins; }

  private:
    // Makes one desk with its displays and popups as children, and hands each part both to the
    // Counter and to DeskParts. The test and the counter therefore look at the same objects.
    DeskParts BuildDesk(Scene& s, const DeskSetup& d) {
        DeskParts p;
        GameObject& desk = s.CreateObject(d.name);
        Counter& c = desk.AddComponent<Counter>();
        p.counter = &c;
        c.Department = d.department;
        c.UnlockedAtStart = d.unlockedAtStart;
        c.ForStaffUseOnly = d.staffOnly;
        c.MoneyLimit = d.limit;
        // The same raise step for every desk: one raise from the deposit desk's 1000 would make it
        // 2000.
        c.Increase_Value = 1000;
        // Set before the desk is woken, and different for each desk, so that no two counters read
        // or write the same saved value.
        SetCounterKeys(c, {MoneyKey(d), LimitKey(d), LockKey(d), PriceKey(d), HireKey(d)});

        Transform* t = &desk.transform();
        GameObject& panel = Hidden(s, "Canvas", t);
        p.textPanel = &panel;
        p.text = &AddText(s, "MoneyText", &panel.transform());
        c.counterText = p.text;
        p.slider = &s.CreateObject("Slider", t).AddComponent<Slider>();
        c.moneySlider = p.slider;
        GameObject& tray = s.CreateObject("CashTray", t);
        // Four bundles for every desk, whatever its limit. They start hidden, so one that is
        // showing was turned on by the counter.
        for (int i = 0; i < 4; ++i) {
            p.bundles.push_back(&Hidden(s, "Bundle" + std::to_string(i), &tray.transform()));
        }
        c.CashBundles = p.bundles;
        p.lockImage = &s.CreateObject("Lock", t);
        c.LockImage = p.lockImage;
        p.status = &Hidden(s, "Status", t);
        c.StatusPicture = p.status;
        p.unlockPopup = &s.CreateObject("UnlockPopup", t);
        c.CounterUnlockPopup = p.unlockPopup;
        c.NotEnoughDimaondsPopup = &Hidden(s, "NoDiamonds", t);
        c.AddCashPopup = &s.CreateObject("AddCashPopup", t);
        GameObject& limit = Hidden(s, "LimitPopup", t);
        p.limitPopup = &limit;
        c.LimitIncreasePopup = &limit;
        p.limitText = &AddText(s, "LimitText", &limit.transform());
        c.Limitpopuptext = p.limitText;
        p.priceText = &AddText(s, "PriceText", &limit.transform());
        c.LimitPrice_Text = p.priceText;
        p.cashRaise = &s.CreateObject("CashRaise", &limit.transform()).AddComponent<Button>();
        c.b_Increase_Cash_limit = p.cashRaise;
        p.videoRaise = &s.CreateObject("VideoRaise", &limit.transform()).AddComponent<Button>();
        c.Increase_WatchVideo = p.videoRaise;
        p.currentBar = &s.CreateObject("CurrentBar", &limit.transform()).AddComponent<Image>();
        c.C_Limit_bar = p.currentBar;
        p.nextBar = &s.CreateObject("NextBar", &limit.transform()).AddComponent<Image>();
        c.N_Limit_bar = p.nextBar;
        p.blockVisuals = &Hidden(s, "Blocked", t);
        c.Block_Visuals = p.blockVisuals;
        p.unblockPopup = &Hidden(s, "UnblockPopup", t);
        c.UnBlocBlock_Popup = p.unblockPopup;
        p.remaining = &AddText(s, "Remaining", &p.unblockPopup->transform());
        c.RemainingAmount = p.remaining;
        p.employee = &Hidden(s, "Cashier", t);
        c.Employee = p.employee;
        p.timerPanel = &Hidden(s, "UnlimitedTimer", t);
        c.Unlimit_depoist_timer = p.timerPanel;
        p.timerText = &AddText(s, "TimerText", &p.timerPanel->transform());
        c.Timertext = p.timerText;
        return p;
    }

    void Build(Scene& s) {
        std::vector<GameObject*> roots;

        // The HUD is not added to `roots` below as the other top-level objects are, which is why
        // the list is passed to this helper.
        gm = &AddNoticeHud(s, roots);
        GameObject& hud = gm->gameObject();
        GameObject& leave = Hidden(s, "Leave", &hud.transform());
        Hidden(s, "Marker", &leave.transform());
        gm->Leave = &leave.AddComponent<Button>();
        // Off from the start, so a test that finds the button usable knows that play enabled it.
        gm->Leave->interactable = false;
        vaultThing = &Hidden(s, "VaultArrow", &hud.transform());
        gm->VaultThings = {vaultThing};
        GameObject& wdesk = s.CreateObject("WithdrawDesk", &hud.transform());
        wdesk.AddComponent<Indicator>();
        gm->WithdrawDesk = &wdesk;
        refillButton = &s.CreateObject("RefillButton", &hud.transform());

        GameObject& flow = s.CreateObject("Onboarding");
        roots.push_back(&flow);
        tracker = &flow.AddComponent<storePurchase>();

        // The desks come before the currencies and the registry, because both are given pointers
        // to them further down.
        vault = BuildDesk(s, kVault);
        deposit = BuildDesk(s, kDeposit);
        withdraw = BuildDesk(s, kWithdraw);
        loan = BuildDesk(s, kLoan);
        loanRec = BuildDesk(s, kLoanRec);
        bills = BuildDesk(s, kBills);
        // Only the desks themselves are listed; their displays and popups are children and belong
        // to them.
        for (const DeskParts* d : {&vault, &deposit, &withdraw, &loan, &loanRec, &bills}) {
            roots.push_back(&d->counter->gameObject());
        }

        GameObject& money = s.CreateObject("Money");
        roots.push_back(&money);
        score = &money.AddComponent<ScoreManager>();
        // The currencies hold the vault as a GameObject and the registry holds it as a Counter,
        // but both must be this one vault for cash and vault money to stay together.
        score->Vault = &vault.counter->gameObject();
        bank = &money.AddComponent<BankInfo>();

        GameObject& registry = s.CreateObject("Racks");
        roots.push_back(&registry);
        rack = &registry.AddComponent<RackManager>();
        rack->Deposit_Counter = deposit.counter;
        rack->Withdrawal_Counter = withdraw.counter;
        rack->Loan_Counter = loan.counter;
        rack->LoanRec_Counter = loanRec.counter;
        rack->BillsCounter = bills.counter;
        rack->Vault = vault.counter;
        // The object was made earlier under the HUD and gets its Button here. `refillButton` keeps
        // pointing at the object, so tests can read whether it is shown.
        rack->b_Counter_Cash_Refill = &refillButton->AddComponent<Button>();
        rack->Timer = &Hidden(s, "DoubleTimer", &registry.transform());
        rack->Timertext = &AddText(s, "DoubleText", &rack->Timer->transform());
        rack->Timer3x = &Hidden(s, "TripleTimer", &registry.transform());
        rack->Timertext3x = &AddText(s, "TripleText", &rack->Timer3x->transform());

        // Waking comes last, when all the references between the HUD, desks, currencies and
        // registry are set; woken any earlier, a component could still find null pointers. The
        // list's order is the waking order, so the desks wake before the currencies and the
        // registry.
        for (GameObject* r : roots) s.Awaken(*r);
    }
};

}  // namespace vk::testing
