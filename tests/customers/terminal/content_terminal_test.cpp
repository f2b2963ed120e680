// The terminal as content/ sets it up: every reference wired, and every customer template
// brings amounts the terminal can serve and a tap handler that starts switched off.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/deal_with.h"
#include "customers/desk_data.h"
#include "customers/pc_manager.h"
#include "customers/terminal/terminal_bank.h"
#include "customers/whole_amount.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"

namespace vk::terminal_test {
namespace {

class TerminalContent : public TerminalBank {};

TEST_F(TerminalContent, TerminalReferencesAreWired) {
    Load();
    PcManager& terminal = pc();
    // The laptop belongs to the stock market's desk, which brings its own object.
    const std::set<std::string> later = {"Laptop"};
    // Walks the type's own field list, so a reference added to the terminal later is checked
    // without changing this test. Only single object and component references count here; other
    // kinds are skipped, and the key list gets its own check below.
    for (const FieldInfo& f : terminal.Type().fields) {
        if (f.type.kind != FieldKind::Object && f.type.kind != FieldKind::Component) continue;
        if (later.count(f.name)) continue;
        const Value v = f.get(terminal);
        // The value holds one of two pointer types. Get yields null for the type it does not hold,
        // so each side first tests the type and then the stored pointer.
        const bool set = (v.Get<GameObject*>() && *v.Get<GameObject*>()) ||
                         (v.Get<Component*>() && *v.Get<Component*>());
        EXPECT_TRUE(set) << "PcManager." << f.name;
    }
    // One key per digit; keypad code uses the position in this list as the digit.
    ASSERT_EQ(terminal.buttons.size(), 10u);
    for (Button* key : terminal.buttons) ASSERT_NE(key, nullptr);

    for (Countertype d :
         {Countertype::Deposit, Countertype::WithDraw, Countertype::GiveLoan,
          Countertype::LoanRecovery, Countertype::BillPay, Countertype::Investment}) {
        SCOPED_TRACE(DepartmentName(d));
        DeskData& desk = Data(d);
        EXPECT_NE(desk.Name, nullptr);
        EXPECT_NE(desk.AccNo, nullptr);
        EXPECT_NE(desk.Ammount, nullptr);
        ASSERT_NE(desk.SCreen, nullptr);
        EXPECT_FALSE(desk.SCreen->activeSelf());
        EXPECT_TRUE(desk.gameObject().activeInHierarchy()) << "the completion runs a routine here";
        // The button must start hidden, since it appears only when the typed text matches a
        // customer's amount.
        EXPECT_FALSE(Shown(&Next(d)));
    }
}

TEST_F(TerminalContent, CustomerTemplatesBringServableAmounts) {
    Load();
    const auto templates = manager().customerTemplates;
    ASSERT_FALSE(templates.empty());
    for (const ObjectTemplate* t : templates) {
        ASSERT_NE(t, nullptr);
        // The checks need real components, so each template is turned into an object and destroyed
        // again at the end of its round.
        GameObject& copy = scene().Instantiate(*t, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
        SCOPED_TRACE(copy.name);
        const CustomerAI* ai = copy.GetComponent<CustomerAI>();
        ASSERT_NE(ai, nullptr);
        const DealWith* tap = copy.GetComponent<DealWith>();
        ASSERT_NE(tap, nullptr);
        // A handler that started enabled could take taps before the customer is ready to be
        // served.
        EXPECT_FALSE(tap->enabled());
        EXPECT_FALSE(ai->NamesArray.empty());
        EXPECT_FALSE(ai->AccountNo.empty());
        for (const auto* list : {&ai->AmountArray, &ai->Withdrawal_New_Array,
                                 &ai->DepositAmountArray, &ai->Deposi_New_Array}) {
            EXPECT_FALSE(list->empty());
            for (const std::string& amount : *list) {
                // Parsing alone is not enough: "0" is a valid whole number, yet an amount of zero
                // can never be served at the terminal.
                const auto value = ParseWholeAmount(amount);
                EXPECT_TRUE(value && *value > 0) << "amount \"" << amount << "\"";
            }
        }
        scene().Destroy(copy);
    }
}

TEST(WholeAmount, OnlyPlainDigitsThatFitAnInt) {
    // The result is an optional; comparing it with an int also fails when it is empty.
    EXPECT_EQ(ParseWholeAmount("1200"), 1200);
    EXPECT_EQ(ParseWholeAmount("0"), 0);
    EXPECT_EQ(ParseWholeAmount("2147483647"), 2147483647);
    // 2147483648 is one above the largest 32-bit int. Signs, spaces, a decimal point and an
    // exponent are refused as well, even "+5" and " 5", which the standard C conversions would
    // accept.
    for (const char* bad : {"", "2147483648", "99999999999", "-5", "+5", " 5", "5 ", "1.5", "1e3"})
        EXPECT_FALSE(ParseWholeAmount(bad).has_value()) << bad;
}

}  // namespace
}  // namespace vk::terminal_test
