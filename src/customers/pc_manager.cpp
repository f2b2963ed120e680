/*
 * Runs the one terminal that all desks share. A key press goes through AppendDigit, which finds
 * the desk of the customer being dealt with, adds the digit to that desk's typed amount, refreshes
 * the display and calls checkMatch to choose which button to show. A car loan in progress takes
 * the digits first and has its own amount and button. During the first deposit a guide enables one
 * key at a time beside this path. Scene events close the panels or lift the covers of newly opened
 * desks.
 */
#include "customers/pc_manager.h"
#include "core/game_manager_parts.h"

#include <cmath>
#include <cstdio>

#include "cash/counter.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/deposit_data.h"
#include "customers/desk_data.h"
#include "customers/desk_departments.h"
#include "customers/whole_amount.h"
#include "platform/base/log.h"
#include "platform/core/first_part.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

constexpr const char* kPulse = "Pulse";

// Hides or shows the button's whole object, while SetPressable leaves it visible and changes only
// whether it can be pressed. Both accept a missing button.
void ShowButton(Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

void SetPressable(Button* button, bool on) {
    if (button) button->interactable = on;
}

// A float as a plain number: whole values without decimals, others as short as they go.
std::string PlainNumber(float value) {
    char buffer[64];
    // 250.0 becomes "250" and 12.5 stays "12.5". Values from 1e15 up, infinities and NaN take the
    // other branch.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15f) {
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    }
    return buffer;
}

}  // namespace

void PcManager::Awake() {
    scene().RegisterInstance<PcManager>(this, InstancePolicy::FirstStays);
    // Any copy that wakes subscribes, so each handler below first checks that this terminal is the
    // one to answer.
    HearRequests();
}

void PcManager::HearRequests() {
    EventBus& events = scene().events();
    // The ended day leaves no screen open for the next one.
    events.Subscribe<DayEnded>(this, [this](const DayEnded&) {
        if (scene().Instance<PcManager>() == this) Reset();
    });
    events.Subscribe<TerminalResetAsked>(this, [this](const TerminalResetAsked&) {
        if (FirstPart<PcManager>(scene()) == this) Reset();
    });
    events.Subscribe<SeatLeft>(this, [this](const SeatLeft&) {
        if (FirstPart<PcManager>(scene()) != this) return;
        // Only panels are hidden here; the typed amounts stay, whereas Reset empties them too.
        for (GameObject* panel : {Interface, PCScreen_panle, LoanPc, ReceptionPc, BillPc})
            Show(panel, false);
    });
    events.Subscribe<TerminalDeskOpened>(this, [this](const TerminalDeskOpened& e) {
        if (FirstPart<PcManager>(scene()) != this) return;
        struct Cover {
            TerminalCover cover;
            GameObject* PcManager::*lock;
        };
        // Pairs each cover named by the event with the member that holds its object. A cover
        // without a row here hides nothing.
        static constexpr Cover kCovers[] = {
            {TerminalCover::Withdraw, &PcManager::WithdrawPc_lock},
            {TerminalCover::Loan, &PcManager::LoanPc_lock},
            {TerminalCover::LoanRecovery, &PcManager::LoanRecPc_lock},
            {TerminalCover::Bills, &PcManager::billsPc_lock}};
        for (const Cover& c : kCovers) {
            if (c.cover == e.cover) Show(this->*c.lock, false);
        }
    });
}

GameManager* PcManager::Manager() const {
    return scene().Instance<GameManager>();
}

bool PcManager::DealingDepartment(Countertype& out) const {
    const auto* manager = scene().Instance<CustomerManager>();
    const CustomerAI* c = manager ? manager->curruntDealingCustomer : nullptr;
    // The department is read only after HasDesk agrees. On false, out is left untouched, so
    // callers must not read it.
    if (!c || !c->HasDesk()) return false;
    out = c->Department();
    return true;
}

std::string* PcManager::EnteredFor(Countertype department) {
    // Points into typedAmounts, so a caller that appends or clears through it changes the stored
    // amount itself.
    return IsCustomerDepartment(department) ? &typedAmounts[department] : nullptr;
}

void PcManager::AppendDigit(const std::string& digit) {
    // Exactly one character from '0' to '9' passes; "" and "12" are both refused.
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9') {
        log().Warning("AppendDigit failed: \"" + digit + "\" is not a digit.");
        return;
    }
    GameManager* gm = Manager();
    // The car dealing is read by kind and field name. If the value is not a bool, or is false, the
    // digit goes to the desk instead.
    const Value dealing = ReadPart(scene(), "ShowroomManager", "CarLoanDealing");
    if (const bool* car = dealing.Get<bool>(); car && *car) {
        EnteredCarInstallmentAmount += digit;
        std::string due;
        const Value shown = ReadPart(scene(), "SoldCar_Data", "Ammount");
        if (const auto* c = shown.Get<Component*>()) {
            if (auto* text = dynamic_cast<Text*>(*c)) due = text->text;
        }
        if (TypedText) TypedText->text = EnteredCarInstallmentAmount;
        if (gm) {
            // The texts are compared as they stand: with "1500" due, the button appears on the
            // fourth digit and a fifth hides it again. An empty due text never matches.
            ShowButton(gm->b_NextCustomer_Installment,
                       !due.empty() && EnteredCarInstallmentAmount == due);
            SetPressable(gm->Leave, true);
        }
        // Returning here keeps a car installment's digits out of the desk's typed amount.
        return;
    }
    Countertype department;
    if (!DealingDepartment(department)) {
        log().Info("AppendDigit: no customer at the terminal.");
        return;
    }
    std::string* entered = EnteredFor(department);
    // The amount has to grow before the two calls below, since both read it back from
    // typedAmounts.
    if (!entered) return;
    *entered += digit;
    ShowTyped();
    checkMatch();
}

// Tests the typed amount against the one on the desk's screen. On a match, the next-customer
// button appears if the desk has no drawer or its drawer passes the check; otherwise the drawer
// button appears.
void PcManager::checkMatch() {
    Countertype department;
    if (!DealingDepartment(department)) return;
    GameManager* gm = Manager();
    DeskData* desk = DeskData::For(scene(), department);
    const std::string* entered = EnteredFor(department);
    if (!gm || !desk || !entered) return;

    const DeskRow& row = DeskOf(department);
    // A desk's row may name no such button. The result is then nullptr, which ShowButton ignores.
    Button* next = row.next ? gm->*row.next : nullptr;
    Button* drawerButton = row.drawerButton ? gm->*row.drawerButton : nullptr;

    const std::string shown = desk->Ammount ? desk->Ammount->text : std::string();
    // An amount that did not parse (Amnt 0) can never be served; a running completion neither.
    const bool equal = !shown.empty() && *entered == shown && desk->Amnt > 0 && !desk->Completing();
    if (!equal) {
        ShowButton(next, false);
    } else if (!DepartmentOf(department).drawer) {
        ShowButton(next, true);
    } else {
        Counter* drawer = desk->FrontCounter();
        // Stays false when the desk has no front counter or the typed text does not parse, which
        // leads to the drawer button.
        bool passes = false;
        if (drawer) {
            // Money going out is tested with the typed amount and money coming in with the desk's
            // own. Each call leaves its answer in a field of the drawer, so that field is read
            // straight after it.
            if (PaysOut(department)) {
                const auto typed = ParseWholeAmount(*entered);
                if (typed) {
                    drawer->CanWithDraw(*typed);
                    passes = drawer->WithDrawlimit;
                }
            } else {
                drawer->CanDeposit(desk->Amnt);
                passes = drawer->Depositlimit;
            }
        }
        ShowButton(passes ? next : drawerButton, true);
        if (!passes) ShowButton(next, false);
    }
    // Leave becomes pressable whether or not the amount matched.
    SetPressable(gm->Leave, true);
}

void PcManager::ClearInput() {
    // Empties the amounts of all desks, not just the one being dealt with; CloseAfterCompletion
    // clears a single desk.
    for (std::string& typed : typedAmounts) typed.clear();
    EnteredCarInstallmentAmount.clear();
    ShowTyped();
}

void PcManager::ShowTyped() {
    if (!TypedText) return;
    Countertype department;
    // With no customer at a desk the display goes blank, even if amounts are still stored.
    const std::string* entered = DealingDepartment(department) ? EnteredFor(department) : nullptr;
    TypedText->text = entered ? *entered : std::string();
}

void PcManager::ClearKey() {
    // Clearing comes first, so that checkMatch below sees an empty amount and hides the
    // next-customer button.
    ClearInput();
    Countertype department;
    if (!DealingDepartment(department)) return;
    const SaveStore* store = services().store;
    // The guide runs only at the deposit desk and only while the saved "FirstAmount" is 0 or
    // absent.
    const bool guided =
        department == Countertype::Deposit && store && store->LoadInt("FirstAmount", 0) == 0;
    if (guided) GenerateAndSetButtons();
    checkMatch();
}

// Empties what was typed and hides the panels, but leaves the next-customer and drawer buttons to
// ButtonsDisable.
void PcManager::Reset() {
    ClearInput();
    for (GameObject* panel :
         {PCScreen_panle, LoanPc, LoanRecPc, WithdrawPc, BillPc, Interface, InstallmentPc}) {
        Show(panel, false);
    }
}

void PcManager::CloseAfterCompletion(Countertype department) {
    // The display is refreshed after this amount is emptied, or it would go on showing the served
    // customer's digits.
    if (std::string* entered = EnteredFor(department)) entered->clear();
    ShowTyped();
    ButtonsDisable();
    if (DeskData* desk = DeskData::For(scene(), department)) Show(desk->SCreen, false);
    Show(PCScreen_panle, false);
    Show(Interface, false);
    if (GameManager* gm = Manager()) SetPressable(gm->Leave, true);
}

void PcManager::ButtonsDisable() {
    GameManager* gm = Manager();
    if (!gm) return;
    // Goes through every desk's row, not only the current one, because the buttons all belong to
    // the one GameManager.
    for (Countertype d : kCustomerDepartments) {
        const DeskRow& row = DeskOf(d);
        if (row.next) ShowButton(gm->*row.next, false);
        if (row.drawerButton) ShowButton(gm->*row.drawerButton, false);
    }
    // The installment button has no place in the desk rows, so the loop above does not reach it.
    ShowButton(gm->b_NextCustomer_Installment, false);
}

void PcManager::EnableButtons() {
    // Makes the keys pressable again but does not stop a pulse; DisableAllButtons does that.
    for (Button* key : buttons) SetPressable(key, true);
}

void PcManager::DisableAllButtons() {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SetPressable(buttons[i], false);
        SetPulse(static_cast<int>(i), false);
    }
}

void PcManager::SetButtonInteractable(int digit) {
    // A digit is also its key's index in buttons, so a digit beyond the list has no key and is
    // ignored.
    if (digit < 0 || digit >= static_cast<int>(buttons.size())) return;
    SetPressable(buttons[static_cast<std::size_t>(digit)], true);
    SetPulse(digit, true);
}

void PcManager::SetPulse(int digit, bool on) {
    if (digit < 0 || digit >= static_cast<int>(buttons.size())) return;
    Button* key = buttons[static_cast<std::size_t>(digit)];
    if (!key) return;
    // A key without an Animator simply does not pulse; it can still be pressed.
    if (auto* animator = key->GetComponent<Animator>()) animator->SetBool(kPulse, on);
}

bool PcManager::IsPulsing(int digit) const {
    if (digit < 0 || digit >= static_cast<int>(buttons.size())) return false;
    const Button* key = buttons[static_cast<std::size_t>(digit)];
    const auto* animator = key ? key->GetComponent<Animator>() : nullptr;
    return animator && animator->GetBool(kPulse);
}

// Starts the guide from the customer's displayed amount: stores its digits in order, empties the
// deposit amount, turns all keys off and then enables the first one needed.
void PcManager::GenerateAndSetButtons() {
    const auto* manager = scene().Instance<CustomerManager>();
    const CustomerAI* c = manager ? manager->GetCurrunt_customer() : nullptr;
    digitsArray.clear();
    if (c) {
        for (char ch : c->DisplayAmount) {
            // Only digits are kept, so a text of "1,500" gives 1, 5, 0, 0 and the guide begins at
            // key 1.
            if (ch >= '0' && ch <= '9') digitsArray.push_back(ch - '0');
        }
    }
    // The guide starts from the first digit, so what was typed before goes too.
    typedAmounts[Countertype::Deposit].clear();
    ShowTyped();
    DisableAllButtons();
    if (!digitsArray.empty()) SetButtonInteractable(digitsArray.front());
    if (guidedListeners_) return;
    // Once per terminal: the keys keep this listener, and a second one would count each
    // press twice.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        // The listener outlives this loop, so it captures its own copy of the index.
        const int index = static_cast<int>(i);
        buttons[i]->onClick.AddListener([this, index] { OnButtonClick(index); });
    }
    guidedListeners_ = true;
}

// Moves the guide along and types nothing itself; the digit is entered by AppendDigit.
void PcManager::OnButtonClick(int index) {
    const SaveStore* store = services().store;
    // The listeners stay on the keys after the first deposit, so each press checks again that the
    // guide still applies.
    if (!store || store->LoadInt("FirstAmount", 0) != 0) return;
    // The guide belongs to the deposit desk; keys pressed at other desks leave it alone.
    Countertype department;
    if (!DealingDepartment(department) || department != Countertype::Deposit) return;
    if (!digitsArray.empty() && index == digitsArray.front()) {
        if (index >= 0 && index < static_cast<int>(buttons.size())) {
            // The pressed key goes off before the next one goes on. With 1, 5, 0, 0 the last two
            // presses use the same key, and the reverse order would leave it off after the first
            // 0.
            SetPressable(buttons[static_cast<std::size_t>(index)], false);
            SetPulse(index, false);
        }
        digitsArray = RemoveFirstElement(digitsArray);
        // After the last digit nothing is left to enable, so the guide turns on no further key.
        if (!digitsArray.empty()) SetButtonInteractable(digitsArray.front());
    } else {
        log().Info("Button does not match the current digit.");
    }
    if (GameManager* gm = Manager()) gm->ClickSound();
}

std::vector<int> PcManager::RemoveFirstElement(const std::vector<int>& array) {
    // An empty list has to stop here, since begin() + 1 would run past its end; a single element
    // leaves nothing over.
    if (array.size() < 2) return {};
    return std::vector<int>(array.begin() + 1, array.end());
}

// The item and license panels replace each other: SelectItem and SelectLicense each show one and
// hide the other.
void PcManager::SelectItem() {
    Show(ItemPanle, true);
    Show(LicensePanle, false);
}

void PcManager::SelectLicense() {
    Show(ItemPanle, false);
    Show(LicensePanle, true);
}

// Stores the total and switches between the card and cash panels. The desk screen opens with the
// card panel and closes with the cash one.
void PcManager::InitializePayment(bool Card, float TotalPrice) {
    TotalCost = TotalPrice;
    if (Card) {
        char buffer[64];
        // Card totals always carry two decimals, so 12.5 shows as "12.50"; the cash branch shows
        // it as "12.5".
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(TotalPrice));
        if (TotalText_Atm) TotalText_Atm->text = buffer;
        Show(Card_panle, true);
        Show(PCScreen_panle, true);
        Show(Cash_panle, false);
    } else {
        if (TotalText_Cash) TotalText_Cash->text = PlainNumber(TotalPrice);
        Show(Card_panle, false);
        Show(PCScreen_panle, false);
        Show(Cash_panle, true);
    }
}

void PcManager::Reflect(TypeBuilder<PcManager>& t) {
    using P = PcManager;
    t.field("Interface", &P::Interface).field("PCScreen_panle", &P::PCScreen_panle);
    // Each desk's typed amount under the name of its row.
    for (Countertype d : kCustomerDepartments) {
        // Both accessors copy d, because they are called after the loop variable is gone. The
        // setter writes the amount only and refreshes neither the display nor the buttons.
        t.property(
            DepartmentOf(d).enteredField, [d](const P& p) { return p.typedAmounts[d]; },
            [d](P& p, const std::string& typed) { p.typedAmounts[d] = typed; });
    }
    t.field("EnteredCarInstallmentAmount", &P::EnteredCarInstallmentAmount)
        .field("LoanPc", &P::LoanPc)
        .field("LoanRecPc", &P::LoanRecPc)
        .field("WithdrawPc", &P::WithdrawPc)
        .field("BillPc", &P::BillPc)
        .field("InstallmentPc", &P::InstallmentPc)
        .field("ReceptionPc", &P::ReceptionPc)
        .field("WithdrawPc_lock", &P::WithdrawPc_lock)
        .field("LoanPc_lock", &P::LoanPc_lock)
        .field("LoanRecPc_lock", &P::LoanRecPc_lock)
        .field("billsPc_lock", &P::billsPc_lock)
        .field("buttons", &P::buttons)
        .field("digitsArray", &P::digitsArray)
        .field("ItemPanle", &P::ItemPanle)
        .field("LicensePanle", &P::LicensePanle)
        .field("Card_panle", &P::Card_panle)
        .field("Cash_panle", &P::Cash_panle)
        .field("TotalText_Atm", &P::TotalText_Atm)
        .field("TotalText_Cash", &P::TotalText_Cash)
        .field("TotalCost", &P::TotalCost)
        .field("Tablet", &P::Tablet)
        .field("Laptop", &P::Laptop)
        .field("TypedText", &P::TypedText)
        .op("AppendDigit", &P::AppendDigit)
        .op("checkMatch", &P::checkMatch)
        .op("ClearInput", &P::ClearInput)
        .op("ClearKey", &P::ClearKey)
        .op("Reset", &P::Reset)
        .op("ButtonsDisable", &P::ButtonsDisable)
        .op("EnableButtons", &P::EnableButtons)
        .op("DisableAllButtons", &P::DisableAllButtons)
        .op("SetButtonInteractable", &P::SetButtonInteractable)
        .op("GenerateAndSetButtons", &P::GenerateAndSetButtons)
        .op("OnButtonClick", &P::OnButtonClick)
        .op("SelectItem", &P::SelectItem)
        .op("SelectLicense", &P::SelectLicense)
        .op("InitializePayment", &P::InitializePayment)
        .readonly("Dealing",
                  [](const P& p) {
                      Countertype d;
                      // -1 stands for no customer at a desk.
                      return p.DealingDepartment(d) ? static_cast<int>(d) : -1;
                  })
        .readonly("Pulsing", [](const P& p) {
            std::vector<int> on;
            for (int i = 0; i < static_cast<int>(p.buttons.size()); ++i) {
                // Lists the indexes of the pulsing keys, which are also their digits.
                if (p.IsPulsing(i)) on.push_back(i);
            }
            return on;
        });
}

}  // namespace vk
