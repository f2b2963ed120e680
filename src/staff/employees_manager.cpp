/*
 * Fills the hire popup from the state of five desks and answers which desk belongs to a
 * department. Events drive it: a seated reception opens the popup, and a hired cashier refreshes
 * and closes it. UiUpdate reads the level and each desk's Counter anew on every call and stores
 * nothing about a row, so it has to run again after either changes. Only the instance that
 * FirstPart returns reacts to the events.
 */
#include "staff/employees_manager.h"

#include "cash/counter.h"
#include "cash/countertype.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/level_bar_handling.h"
#include "core/saved_numbers.h"
#include "platform/core/first_part.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

// One line of the popup, gathered so that UiUpdate can treat all desks in one loop. The desk,
// button and text pointers may be null; unavailable is the text for a desk that cannot be hired
// now.
struct HireRow {
    GameObject* desk;
    Button* cash;
    Button* video;
    Text* status;
    const char* unavailable;
};

void ShowButton(Button* b, bool shown) {
    if (b) b->gameObject().SetActive(shown);
}

}  // namespace

void EmployeesManager::Awake() {
    scene().RegisterInstance<EmployeesManager>(this, InstancePolicy::FirstStays);
    EventBus& events = scene().events();
    // Evaluated at each event rather than once in Awake, so it follows whatever FirstPart returns
    // at that moment. Without it, two instances would both react to one event.
    auto mine = [this] { return FirstPart<EmployeesManager>(scene()) == this; };
    events.Subscribe<CashierHired>(this, [this, mine](const CashierHired&) {
        if (!mine()) return;
        UiUpdate();
        HidePopup();
    });
    events.Subscribe<ReceptionSeated>(this, [this, mine](const ReceptionSeated&) {
        if (mine()) ShowPopup();
    });
    events.Subscribe<HiredDeskAsked>(this, [this, mine](const HiredDeskAsked& e) {
        if (!mine() || !e.desk || !e.answered) return;
        struct Row {
            Countertype department;
            GameObject* EmployeesManager::*desk;
        };
        // The table holds member pointers, not desks, so it can be constexpr and shared while the
        // desk itself is read from this instance when the question comes.
        static constexpr Row kDesks[] = {
            {Countertype::Deposit, &EmployeesManager::DepositCounter},
            {Countertype::WithDraw, &EmployeesManager::WithDrawCounter},
            {Countertype::GiveLoan, &EmployeesManager::LoanCounter},
            {Countertype::LoanRecovery, &EmployeesManager::LoanRecoveryCounter},
            {Countertype::BillPay, &EmployeesManager::BillsCounter}};
        *e.answered = true;
        // The question counts as answered even if no row matches, and then the asker's desk value
        // is left as it was. A matching row whose desk is unset writes null.
        for (const Row& r : kDesks) {
            if (static_cast<int>(r.department) == e.department) *e.desk = this->*r.desk;
        }
    });
}

void EmployeesManager::ShowPopup() {
    Show(HirePopup, true);
    UiUpdate();
}

// Closing the popup also leaves the counter through the game manager, if there is one.
void EmployeesManager::HidePopup() {
    Show(HirePopup, false);
    if (auto* gm = scene().Instance<GameManager>()) gm->LeaveCounter();
    UiUpdate();
}

void EmployeesManager::UiUpdate() {
    int level = 1;
    // A level bar in the scene wins over the saved level. With neither a bar nor a store the level
    // stays 1.
    if (const auto* bar = scene().Instance<LevelBarHandling>()) {
        level = bar->currentLevel;
    } else if (services().store) {
        level = LoadSavedInt(*this, "CurrentLevel", 1);
    }

    // The levels in these texts are fixed, while the test in the loop uses each counter's
    // HireAtLevel, so a change to one needs the same change in the other.
    const HireRow rows[] = {
        {DepositCounter, B_Deposite_Hire, B_Deposite_Hire_video, Deposite_text,
         "Unlock At Level 4"},
        {WithDrawCounter, B_Withdraw_Hire, B_Withdraw_Hire_video, Withdraw_text,
         "Unlock At Level 6"},
        {LoanCounter, B_Loan_Hire, B_Loan_Hire_video, Loan_text, "Unlock At Level 8"},
        {LoanRecoveryCounter, B_LoanRec_Hire, B_LoanRec_Hire_video, LoanRec_text,
         "Unlock At Level 10"},
        {BillsCounter, B_Bills_Hire, B_Bills_Hire_video, Bills_text, "Unlock At Level 11"},
    };
    for (const HireRow& row : rows) {
        const Counter* counter = row.desk ? row.desk->GetComponent<Counter>() : nullptr;
        // A row without its counter can offer nothing.
        const bool hired = counter && counter->Hired;
        // The null test comes first because the later terms read through counter. A hired desk
        // counts as unavailable too, which hides its buttons. With HireAtLevel 4, level 3 is
        // refused, and level 4 is offered if the desk is neither hired nor locked.
        const bool unavailable =
            !counter || hired || level < counter->HireAtLevel || counter->Islocked();
        if (row.status) row.status->text = unavailable ? row.unavailable : "";
        ShowButton(row.cash, !unavailable);
        ShowButton(row.video, !unavailable);
        if (row.status) {
            if (hired) row.status->text = "Hired";
            row.status->gameObject().SetActive(!hired);
        }
    }
}

// The strings are separate from the member names, so renaming a member does not rename its entry
// here.
void EmployeesManager::Reflect(TypeBuilder<EmployeesManager>& t) {
    using E = EmployeesManager;
    t.field("DepositCounter", &E::DepositCounter)
        .field("WithDrawCounter", &E::WithDrawCounter)
        .field("LoanCounter", &E::LoanCounter)
        .field("LoanRecoveryCounter", &E::LoanRecoveryCounter)
        .field("BillsCounter", &E::BillsCounter)
        .field("B_Deposite_Hire", &E::B_Deposite_Hire)
        .field("B_Withdraw_Hire", &E::B_Withdraw_Hire)
        .field("B_Loan_Hire", &E::B_Loan_Hire)
        .field("B_LoanRec_Hire", &E::B_LoanRec_Hire)
        .field("B_Bills_Hire", &E::B_Bills_Hire)
        .field("B_Deposite_Hire_video", &E::B_Deposite_Hire_video)
        .field("B_Withdraw_Hire_video", &E::B_Withdraw_Hire_video)
        .field("B_Loan_Hire_video", &E::B_Loan_Hire_video)
        .field("B_LoanRec_Hire_video", &E::B_LoanRec_Hire_video)
        .field("B_Bills_Hire_video", &E::B_Bills_Hire_video)
        .field("Deposite_text", &E::Deposite_text)
        .field("Withdraw_text", &E::Withdraw_text)
        .field("Loan_text", &E::Loan_text)
        .field("LoanRec_text", &E::LoanRec_text)
        .field("Bills_text", &E::Bills_text)
        .field("HirePopup", &E::HirePopup)
        .op("ShowPopup", &E::ShowPopup)
        .op("HidePopup", &E::HidePopup)
        .op("UiUpdate", &E::UiUpdate);
}

}  // namespace vk
