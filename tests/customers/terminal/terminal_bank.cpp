/*
 * Builds a running bank for the desk tests and gives them short ways to act on it. Load has to
 * come first, because the accessors go through the game it creates. Queue then assembles a
 * customer and puts it in a department's line, and Seat, Tap, Type and Next carry the service
 * through. The managers are looked up in the current scene on each call, so they follow a second
 * Load, and Saved, Cash, LevelPoints and QueueLength read back the results.
 */
#include "customers/terminal/terminal_bank.h"

#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/game_manager.h"
#include "core/level_bar_handling.h"
#include "core/score_manager.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/deal_with.h"
#include "customers/desk_data.h"
#include "customers/pc_manager.h"
#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/media/look.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"

namespace vk::terminal_test {

std::string DepartmentName(Countertype d) {
    return CountertypeName(d);
}

void TerminalBank::Load(BankSetup setup) {
    TestGame::Options options;
    // With no scene named the game waits for Start, which leaves room to fill the store before the
    // bank reads it.
    options.scene.clear();
    // Replacing the game destroys the one before it, so references to desks, customers or buttons
    // from an earlier Load must not be used afterwards.
    game_ = std::make_unique<TestGame>(options);
    MemoryStore& store = game_->store();
    for (const char* key : {"Unlock_W", "Unlock_L", "Unlock_LR", "Unlock_B", "Unlock_I"})
        store.StoreInt(key, 1);
    // Past the onboarding, and past the one-time lesson of the first full drawer.
    store.StoreInt("num", 21);
    store.StoreInt("FirstTimeleaveOnboarding", 1);
    store.StoreInt("FirstAmount", setup.firstDepositDone ? 1 : 0);
    game_->Start();
    game_->Frames(2);
}

Scene& TerminalBank::scene() {
    return game_->scene();
}

GameManager& TerminalBank::gm() {
    return *scene().Instance<GameManager>();
}

PcManager& TerminalBank::pc() {
    return *scene().Instance<PcManager>();
}

CustomerManager& TerminalBank::manager() {
    return *scene().Instance<CustomerManager>();
}

Counter& TerminalBank::Desk(Countertype department) {
    for (Counter* c : scene().FindObjectsOfType<Counter>(true)) {
        if (c->Department == department) return *c;
    }
    // The failure is recorded without stopping the test, so a reference still has to be returned;
    // the first desk found stands in.
    ADD_FAILURE() << "no desk of " << DepartmentName(department);
    return *scene().FindObjectsOfType<Counter>(true).front();
}

Counter& TerminalBank::Vault() {
    return Desk(Countertype::BankVault);
}

DeskData& TerminalBank::Data(Countertype department) {
    DeskData* d = DeskData::For(scene(), department);
    EXPECT_NE(d, nullptr) << DepartmentName(department);
    return *d;
}

CustomerAI& TerminalBank::Queue(Countertype department, const CustomerSpec& spec) {
    // The counter goes up before use and is not reset by Load, so names run TestCustomer1,
    // TestCustomer2 and so on without repeating within one test.
    GameObject& root = scene().CreateObject("TestCustomer" + std::to_string(++made_));
    root.tag = "Customer";
    GameObject& body = scene().CreateObject("Body", &root.transform());
    Animator& animator = body.AddComponent<Animator>();
    body.AddComponent<Outline>().SetEnabled(true);
    GameObject& cash = scene().CreateObject("Cash", &body.transform());
    // Customers at the withdrawal and loan desks arrive with their cash object hidden; at the
    // other desks it is visible from the start.
    cash.SetActive(department != Countertype::WithDraw && department != Countertype::GiveLoan);
    BoxCollider& box = root.AddComponent<BoxCollider>();
    // A centre at 0.9 with a height of 1.8 makes the box reach from 0 to 1.8 above the root, so
    // the root's position is where the feet are.
    box.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
    box.SetSize(Vec3(0.6f, 1.8f, 0.6f));

    CustomerAI& ai = root.AddComponent<CustomerAI>();
    ai.animator = &animator;
    ai.Cash = &cash;
    ai.Outline = &body;
    ai.NamesArray = spec.names;
    ai.AccountNo = spec.accounts;
    ai.AmountArray = ai.Withdrawal_New_Array = spec.amounts;
    ai.DepositAmountArray = ai.Deposi_New_Array = spec.amounts;
    ai.ShopingRack = &Desk(department).gameObject();
    ai.currentState = CustomerState::Billing;

    DealWith& tap = root.AddComponent<DealWith>();
    tap.customer = &animator;
    // The components are wired and their fields filled before this call, so whatever runs on
    // awakening finds the animator, the lists and the desk in place.
    scene().Awaken(root);
    // What the serving zone does once the customer stands in it.
    tap.SetEnabled(true);

    CustomerManager::Queue* queue = manager().QueueOf(department);
    queue->push_back(&ai);
    // The index is taken after the push, so the first customer gets position 0 and the second gets
    // 1.
    ai.SetPositionInQueue(static_cast<int>(queue->size()) - 1);
    return ai;
}

void TerminalBank::Seat() const {
    game_->scene().Instance<GameManager>()->InSitState = true;
}

void TerminalBank::Tap(CustomerAI& customer) {
    customer.GetComponent<DealWith>()->OnTouch();
}

void TerminalBank::Type(const std::string& digits) {
    // Each character picks its own button: "250" presses Key2, Key5 and Key0. A key that fails is
    // reported and the rest are still pressed.
    for (char d : digits) EXPECT_TRUE(game_->Press(std::string("Key") + d)) << "key " << d;
}

Button& TerminalBank::Next(Countertype department) {
    GameManager& g = gm();
    Button* b = nullptr;
    switch (department) {
        case Countertype::Deposit:
            b = g.b_NextCustomer_Deposit;
            break;
        case Countertype::WithDraw:
            b = g.b_NextCustomer_Withdraw;
            break;
        case Countertype::GiveLoan:
            b = g.b_NextCustomer_Loan;
            break;
        case Countertype::LoanRecovery:
            b = g.b_NextCustomer_Loan_rec;
            break;
        case Countertype::BillPay:
            b = g.b_NextCustomer_Bills;
            break;
        case Countertype::Investment:
            b = g.b_NextCustomer_Investment;
            break;
        default:
            break;
    }
    EXPECT_NE(b, nullptr) << DepartmentName(department);
    return *b;
}

// Departments without a drawer button, Investment among them, give null, which Shown accepts and
// reports as not shown.
Button* TerminalBank::DrawerButton(Countertype department) {
    GameManager& g = gm();
    switch (department) {
        case Countertype::Deposit:
            return g.b_Unlimit_Deposit;
        case Countertype::WithDraw:
            return g.b_MoneyFill_Withdraw;
        case Countertype::GiveLoan:
            return g.b_MoneyFill_Loan;
        case Countertype::LoanRecovery:
            return g.b_Unlimit_LoanRecover;
        case Countertype::BillPay:
            return g.b_Unlimit_Bills;
        default:
            return nullptr;
    }
}

bool TerminalBank::Shown(const Button* button) {
    // Looks at the button's own switch only, so a button switched on under a hidden parent still
    // counts as shown.
    return button && button->gameObject().activeSelf();
}

int TerminalBank::Saved(const std::string& key) {
    return game_->store().LoadInt(key, 0);
}

float TerminalBank::Cash() {
    return scene().Instance<ScoreManager>()->TotalCoins;
}

float TerminalBank::LevelPoints() {
    const auto* bar = scene().Instance<LevelBarHandling>();
    EXPECT_NE(bar, nullptr);
    // The expectation above does not end the function, so a missing bar needs this fallback to
    // avoid reading through null.
    return bar ? bar->currentPoints : 0.0f;
}

int TerminalBank::QueueLength(Countertype department) {
    return static_cast<int>(manager().QueueOf(department)->size());
}

}  // namespace vk::terminal_test
