// Typing at the terminal: the next-customer button follows the typed text, the drawer test
// offers the refill instead, a tapped customer keeps its data, and the first deposit's guided
// keypad offers one key at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash/counter.h"
#include "core/game_manager.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/deal_with.h"
#include "customers/desk_data.h"
#include "customers/pc_manager.h"
#include "customers/terminal/terminal_bank.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace vk::terminal_test {
namespace {

// Both helpers return key positions in rising order, and a position equals the digit the key
// types. A test can therefore compare the whole keypad with a short list of digits, which also
// catches keys that should be off.
class Keypad : public TerminalBank {
  protected:
    std::vector<int> PressableKeys() {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(pc().buttons.size()); ++i) {
            // A key counts as pressable by its own flag alone, whether or not the terminal is
            // showing.
            if (pc().buttons[static_cast<std::size_t>(i)]->interactable) out.push_back(i);
        }
        return out;
    }
    std::vector<int> PulsingKeys() {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(pc().buttons.size()); ++i) {
            if (pc().IsPulsing(i)) out.push_back(i);
        }
        return out;
    }
};

TEST_F(Keypad, ButtonShowsOnlyWhileTheTypedTextEqualsTheAmount) {
    Load();
    CustomerAI& customer = Queue(Countertype::Deposit, {.amounts = {"1200"}});
    Seat();
    Tap(customer);
    const Button& next = Next(Countertype::Deposit);
    // The prefixes "1", "12" and "120" must not be enough: the match is with the whole text, not
    // with its beginning.
    for (const char* digit : {"1", "2", "0"}) {
        Type(digit);
        EXPECT_FALSE(Shown(&next)) << "after " << pc().typedAmounts[Countertype::Deposit];
    }
    Type("0");
    EXPECT_EQ(pc().typedAmounts[Countertype::Deposit], "1200");
    EXPECT_TRUE(Shown(&next));
    // Leaving is locked while the terminal opens and is released once the amount matches.
    EXPECT_TRUE(gm().Leave->interactable);
    // Typing does not stop at the length of the amount, so one digit too many breaks the match and
    // hides the button again.
    Type("0");
    EXPECT_FALSE(Shown(&next));
    ASSERT_NE(pc().TypedText, nullptr);
    EXPECT_EQ(pc().TypedText->text, "12000");
}

// Each desk tests its drawer when the typed amount matches; a drawer that cannot take or pay
// it offers its refill or unlimited deposit instead.
TEST_F(Keypad, DrawerThatCannotServeOffersItsButton) {
    struct Case {
        Countertype department;
        int money;
        std::string amount;
    };
    // The first two desks pay out and hold less than the 250 asked for. The others take money in:
    // 1200 + 500 = 1700 and 1400 + 500 = 1900 pass the limit of 1500, and the bill desk's 4900 is
    // above it before anything is added.
    const Case cases[] = {
        {Countertype::WithDraw, 200, "250"}, {Countertype::GiveLoan, 100, "250"},
        {Countertype::Deposit, 1200, "500"}, {Countertype::LoanRecovery, 1400, "500"},
        {Countertype::BillPay, 4900, "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DepartmentName(c.department));
        Load();
        Counter& drawer = Desk(c.department);
        // Set before the tap and the typing, because the drawer is tested at the moment the last
        // digit completes the amount.
        drawer.Money = c.money;
        drawer.MoneyLimit = 1500;
        CustomerAI& customer = Queue(c.department, {.amounts = {c.amount}});
        Seat();
        Tap(customer);
        Type(c.amount);
        EXPECT_FALSE(Shown(&Next(c.department)));
        EXPECT_TRUE(Shown(DrawerButton(c.department)));
        // It stays until the screen is prepared again.
        Type("0");
        EXPECT_TRUE(Shown(DrawerButton(c.department)));
        // A new tap prepares the screen again and so takes the drawer's button away, although the
        // drawer still cannot serve the amount.
        Tap(customer);
        EXPECT_FALSE(Shown(DrawerButton(c.department)));
    }
}

TEST_F(Keypad, TappingAgainShowsTheSameData) {
    Load();
    CustomerSpec spec;
    // Ten names, ten accounts and nine amounts make 900 combinations, so a tap that chose anew
    // would hardly show the same three values by luck.
    spec.names = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    spec.accounts = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    spec.amounts = {"100", "200", "300", "400", "500", "600", "700", "800", "900"};
    CustomerAI& customer = Queue(Countertype::LoanRecovery, spec);
    Seat();
    Tap(customer);
    DeskData& desk = Data(Countertype::LoanRecovery);
    const std::string name = desk.Name->text;
    const std::string account = desk.AccNo->text;
    const std::string amount = desk.Ammount->text;
    const int amnt = desk.Amnt;
    EXPECT_EQ(customer.DisplayAmount, amount);
    // The number used for moving money must agree with the text the player reads and copies.
    EXPECT_EQ(std::to_string(amnt), amount);
    EXPECT_TRUE(customer.GetComponent<DealWith>()->OneTimeGetData);

    // Leaving the desk in between shows that the data stays with the customer and does not depend
    // on the terminal staying open. Five more taps then give a repeated choice several chances to
    // show itself.
    gm().LeaveCounter();
    Seat();
    for (int i = 0; i < 5; ++i) Tap(customer);
    EXPECT_EQ(desk.Name->text, name);
    EXPECT_EQ(desk.AccNo->text, account);
    EXPECT_EQ(desk.Ammount->text, amount);
    EXPECT_EQ(desk.Amnt, amnt);
}

TEST_F(Keypad, TapOnlyOpensTheTerminalForTheSeatedPlayer) {
    Load();
    CustomerAI& customer = Queue(Countertype::Deposit);
    // Nobody is seated yet, so this tap must be ignored. It must not set OneTimeGetData either, or
    // the customer would count as having its data before the terminal ever opened.
    Tap(customer);
    EXPECT_EQ(manager().curruntDealingCustomer, nullptr);
    EXPECT_FALSE(pc().Interface->activeSelf());
    EXPECT_FALSE(customer.GetComponent<DealWith>()->OneTimeGetData);

    Seat();
    // The other half of the condition: the player is seated now, but a disabled handler still
    // refuses the tap.
    customer.GetComponent<DealWith>()->SetEnabled(false);
    Tap(customer);
    EXPECT_EQ(manager().curruntDealingCustomer, nullptr);

    customer.GetComponent<DealWith>()->SetEnabled(true);
    Tap(customer);
    EXPECT_EQ(manager().curruntDealingCustomer, &customer);
    EXPECT_TRUE(pc().Interface->activeSelf());
    EXPECT_TRUE(pc().PCScreen_panle->activeSelf());
    EXPECT_TRUE(Data(Countertype::Deposit).SCreen->activeSelf());
    // The player cannot walk off in the middle of typing; a matching amount unlocks this again.
    EXPECT_FALSE(gm().Leave->interactable);
}

TEST_F(Keypad, GuidedFirstDepositOffersOneKeyAtATime) {
    Load({.firstDepositDone = false});
    CustomerAI& customer = Queue(Countertype::Deposit, {.amounts = {"500"}});
    Seat();
    Tap(customer);
    // The guide keeps the amount as digits in typing order and offers the first of them; each
    // correct press takes one off the front.
    EXPECT_EQ(pc().digitsArray, (std::vector<int>{5, 0, 0}));
    // The guide holds the customer's handler off, so a second tap cannot restart it.
    EXPECT_FALSE(customer.GetComponent<DealWith>()->enabled());
    EXPECT_EQ(PressableKeys(), std::vector<int>{5});
    EXPECT_EQ(PulsingKeys(), std::vector<int>{5});
    // Press reports false for a key that is not interactable, so a wrong digit cannot reach the
    // typed text.
    EXPECT_FALSE(game().Press("Key0"));

    Type("5");
    EXPECT_EQ(PressableKeys(), std::vector<int>{0});
    EXPECT_EQ(PulsingKeys(), std::vector<int>{0});
    Type("0");
    // The repeated digit is offered again.
    EXPECT_EQ(PressableKeys(), std::vector<int>{0});
    EXPECT_EQ(PulsingKeys(), std::vector<int>{0});
    EXPECT_FALSE(Shown(&Next(Countertype::Deposit)));
    Type("0");
    // With the digits used up no key is left on, so the guided player cannot type past the
    // finished amount.
    EXPECT_TRUE(PressableKeys().empty());
    EXPECT_TRUE(PulsingKeys().empty());
    EXPECT_EQ(pc().typedAmounts[Countertype::Deposit], "500");
    ASSERT_TRUE(Shown(&Next(Countertype::Deposit)));

    ASSERT_TRUE(game().Press("b_NextCustomer_Deposit"));
    // The completion takes half a second; only after it is "FirstAmount" saved, and that value
    // ends the guide for later customers.
    game().Wait(0.6);
    EXPECT_EQ(Saved("FirstAmount"), 1);

    CustomerAI& second = Queue(Countertype::Deposit, {.amounts = {"300"}});
    // No new Seat is needed, as the player is still at the desk. All ten keys must be back,
    // because the guide had switched them off.
    Tap(second);
    EXPECT_EQ(PressableKeys().size(), 10u);
    Type("300");
    EXPECT_TRUE(Shown(&Next(Countertype::Deposit)));
}

TEST_F(Keypad, GuideCountsEachPressOnceAcrossTaps) {
    Load({.firstDepositDone = false});
    CustomerAI& customer = Queue(Countertype::Deposit, {.amounts = {"300"}});
    Seat();
    Tap(customer);
    Type("3");
    // Leaving the desk and coming back starts the guide over from the first digit.
    gm().LeaveCounter();
    Seat();
    // The guide had switched this handler off, and the tap would be refused without turning it on
    // again.
    customer.GetComponent<DealWith>()->SetEnabled(true);
    Tap(customer);
    // The "3" from before is dropped together with the old guide, so text and remaining digits
    // start level again.
    EXPECT_EQ(pc().typedAmounts[Countertype::Deposit], "");
    EXPECT_EQ(PressableKeys(), std::vector<int>{3});
    // If the first start of the guide still listened to the keys, a press would be handled twice,
    // and the typed text or the offered digit would run ahead.
    Type("300");
    EXPECT_EQ(pc().typedAmounts[Countertype::Deposit], "300");
    EXPECT_TRUE(Shown(&Next(Countertype::Deposit)));
}

TEST_F(Keypad, ClearKeyEmptiesTheTypedTextAndHidesTheButton) {
    Load();
    CustomerAI& customer = Queue(Countertype::BillPay, {.amounts = {"400"}});
    Seat();
    Tap(customer);
    Type("400");
    ASSERT_TRUE(Shown(&Next(Countertype::BillPay)));
    ASSERT_TRUE(game().Press("KeyClear"));
    EXPECT_EQ(pc().typedAmounts[Countertype::BillPay], "");
    EXPECT_FALSE(Shown(&Next(Countertype::BillPay)));
    // Clearing must leave the customer and the amount in place, so the same digits bring the
    // button back without another tap.
    Type("400");
    EXPECT_TRUE(Shown(&Next(Countertype::BillPay)));
}

TEST_F(Keypad, KeysTypeTheirOwnDigitAndNothingElseIsTyped) {
    Load();
    CustomerAI& customer = Queue(Countertype::Investment, {.amounts = {"9"}});
    Seat();
    Tap(customer);
    // Typing is independent of the amount "9", and the leading zero stays because the entry is
    // kept as text, not as a number.
    Type("0123456789");
    EXPECT_EQ(pc().typedAmounts[Countertype::Investment], "0123456789");
    // Exactly one digit is accepted per call. "12" is refused although both characters are digits,
    // and a refused string leaves the earlier text as it was.
    for (const std::string bad : {"", "12", "a", "-", " "}) pc().AppendDigit(bad);
    EXPECT_EQ(pc().typedAmounts[Countertype::Investment], "0123456789");
    EXPECT_TRUE(game().Logged("AppendDigit failed: \"a\" is not a digit."));
}

TEST_F(Keypad, ResetClosesTheTerminalAndEmptiesEveryTypedAmount) {
    Load();
    CustomerAI& customer = Queue(Countertype::GiveLoan, {.amounts = {"250"}});
    Seat();
    Tap(customer);
    Type("25");
    // Written directly, since none of the desks in this test types into it; otherwise it would be
    // empty before Reset and prove nothing.
    pc().EnteredCarInstallmentAmount = "7";
    pc().Reset();
    // The desks that were never opened are checked along with the loan desk, so Reset may not stop
    // at the department in use.
    for (const std::string* typed :
         {&pc().typedAmounts[Countertype::Deposit], &pc().typedAmounts[Countertype::WithDraw],
          &pc().typedAmounts[Countertype::GiveLoan], &pc().typedAmounts[Countertype::LoanRecovery],
          &pc().typedAmounts[Countertype::BillPay], &pc().typedAmounts[Countertype::Investment],
          &pc().EnteredCarInstallmentAmount}) {
        EXPECT_EQ(*typed, "");
    }
    for (GameObject* panel : {pc().PCScreen_panle, pc().LoanPc, pc().LoanRecPc, pc().WithdrawPc,
                              pc().BillPc, pc().Interface, pc().InstallmentPc}) {
        // Asserted before use, because the panel is dereferenced on the next line.
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf()) << panel->name;
    }
}

TEST(KeypadGuide, RemoveFirstElement) {
    EXPECT_EQ(PcManager::RemoveFirstElement({}), std::vector<int>{});
    EXPECT_EQ(PcManager::RemoveFirstElement({4}), std::vector<int>{});
    // The braces hold one element, the digit 0, and not an empty list. The removal goes by
    // position: equal digits further back stay, as the two zeros in the last case show, and an
    // empty list is returned empty.
    EXPECT_EQ(PcManager::RemoveFirstElement({5, 0}), std::vector<int>{0});
    EXPECT_EQ(PcManager::RemoveFirstElement({1, 2, 0, 0}), (std::vector<int>{2, 0, 0}));
}

}  // namespace
}  // namespace vk::terminal_test
