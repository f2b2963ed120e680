// The department table: every customer department has a complete row, the terminal's desk rows
// line up with Countertype and the bank's desks, and each name content and scripts use reaches
// its own department's slot.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cash/departments.h"
#include "core/game_manager.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/desk_data.h"
#include "customers/desk_departments.h"
#include "customers/pc_manager.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Walks the department and desk tables row by row, first as plain data and then against a loaded
// game. The first two tests need no scene; the fixture's tests start one and follow the rows'
// member pointers and field names to live objects. Sets of names and buttons catch an entry shared
// by two rows, because inserting it a second time fails. The last test writes through the names of
// all customer departments before it reads anything back.
TEST(DepartmentTable, EveryCustomerDepartmentHasACompleteRowOfItsOwn) {
    // Clearing ranks and facing anchors are checked as the table compiles.
    std::set<std::string> names;
    for (Countertype d : kCustomerDepartments) {
        const DepartmentRow& row = DepartmentOf(d);
        SCOPED_TRACE(row.name);
        EXPECT_STRNE(row.queueName, "no");
        EXPECT_NE(row.flow, MoneyFlow::None) << "a customer desk moves money one way";
        // A hired cashier's fixed amount goes through the drawer.
        if (row.cashierAmount > 0) {
            EXPECT_TRUE(row.drawer);
        }
        // The set outlives the loop, so a name must be unique across all seven columns as well as
        // across departments: one row's count field may not equal another row's queue field.
        for (const char* field : {row.capacityField, row.queueField, row.countField, row.spotsField,
                                  row.indexField, row.positionField, row.enteredField}) {
            // This has to stop the test, because building a std::string from a null pointer on the
            // next line would be undefined.
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(names.insert(field).second) << field << " names two departments";
        }
    }
    for (const DepartmentRow& row : kDepartments) {
        if (row.customers) continue;
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.flow, MoneyFlow::None);
        EXPECT_EQ(row.cashierAmount, 0);
    }
}

TEST(DepartmentTable, UnknownDepartmentValuesReadAsADeskWithoutCustomers) {
    // Three past the department count, so a lookup that indexed a table without a range check
    // would read beyond its end.
    const auto unknown = static_cast<Countertype>(kDepartmentCount + 3);
    EXPECT_FALSE(IsDepartment(unknown));
    EXPECT_FALSE(IsCustomerDepartment(unknown));
    EXPECT_FALSE(PaysIn(unknown));
    EXPECT_FALSE(PaysOut(unknown));
    EXPECT_STREQ(CountertypeName(unknown), "unknown department");
    // DeskOf still yields a row here; its null deskData is how it says there is no desk.
    EXPECT_EQ(DeskOf(unknown).deskData, nullptr);
}

// A new fixture is built for each test, so the values one test writes into the scene do not reach
// the next. The game must be declared before the scene reference that is taken from it.
class DepartmentTableInBank : public ::testing::Test {
  protected:
    TestGame game;
    Scene& scene = game.scene();
};

TEST_F(DepartmentTableInBank, EachDeskRowReachesTheDeskDataAndButtonsOfItsDepartment) {
    auto* gm = scene.Instance<GameManager>();
    ASSERT_NE(gm, nullptr);
    std::set<const Button*> buttons;
    for (Countertype d : kCustomerDepartments) {
        SCOPED_TRACE(CountertypeName(d));
        DeskData* desk = DeskData::For(scene, d);
        ASSERT_NE(desk, nullptr);
        // Going from the department to its desk and back again shows up a row in the wrong place,
        // which would return another department's desk.
        EXPECT_EQ(desk->Department(), d) << "the desk row is not in Countertype order";
        const DeskRow& row = DeskOf(d);
        ASSERT_NE(row.next, nullptr);
        // The row holds a pointer to a GameManager member, so there are two things to check: that
        // the row names a member, and that the scene filled that member in.
        EXPECT_NE(gm->*row.next, nullptr);
        EXPECT_TRUE(buttons.insert(gm->*row.next).second);
        if (DepartmentOf(d).drawer) {
            ASSERT_NE(row.drawerButton, nullptr);
            EXPECT_NE(gm->*row.drawerButton, nullptr);
            // Next and drawer buttons share one set, so a drawer button that also serves as some
            // desk's next button fails too.
            EXPECT_TRUE(buttons.insert(gm->*row.drawerButton).second);
        }
    }
    for (Countertype d : {Countertype::BankVault, Countertype::GeneratedCashTable}) {
        EXPECT_EQ(DeskData::For(scene, d), nullptr) << CountertypeName(d);
    }
}

// False when the type has no such field, when the field cannot be set, or when its setter refuses
// the value, so a wrong name fails at the write.
bool Write(Component& c, const char* field, const Value& v) {
    const FieldInfo* f = c.Type().FindField(field);
    return f && f->set && f->set(c, v);
}

// A missing field gives a default Value and no failure, so callers must check the type they get
// before they use it.
Value Read(Component& c, const char* field) {
    const FieldInfo* f = c.Type().FindField(field);
    return f ? f->get(c) : Value();
}

TEST_F(DepartmentTableInBank, TheNamedFieldsReachTheSlotOfTheirDepartment) {
    auto* manager = scene.Instance<CustomerManager>();
    auto* pc = scene.Instance<PcManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(pc, nullptr);
    GameObject& probe = scene.Spawn("Probe");
    CustomerAI& customer = probe.AddComponent<CustomerAI>();

    // Each department gets its own values through its names; a name on the wrong slot would
    // be overwritten by the department that owns that slot.
    int k = 0;
    for (Countertype d : kCustomerDepartments) {
        const DepartmentRow& row = DepartmentOf(d);
        SCOPED_TRACE(row.name);
        ++k;
        // As k starts at 1, the second department gets capacity 12, index 2, text "2" and two
        // spots; no two departments share a value.
        EXPECT_TRUE(Write(*manager, row.capacityField, Value(10 + k)));
        EXPECT_TRUE(Write(customer, row.indexField, Value(k)));
        EXPECT_TRUE(Write(customer, row.positionField, Value(&probe)));
        EXPECT_TRUE(Write(*pc, row.enteredField, Value(std::to_string(k))));
        EXPECT_TRUE(Write(*manager, row.spotsField, Value(ValueList(k, Value(&probe)))));
    }
    k = 0;
    // Reading waits until all writes are done; a check inside the first loop would miss a later
    // department overwriting an earlier slot.
    for (Countertype d : kCustomerDepartments) {
        const DepartmentRow& row = DepartmentOf(d);
        SCOPED_TRACE(row.name);
        ++k;
        EXPECT_EQ(manager->capacities[d], 10 + k);
        EXPECT_EQ(customer.spotIndices[d], k);
        EXPECT_EQ(customer.spotPositions[d], &probe);
        EXPECT_EQ(pc->typedAmounts[d], std::to_string(k));
        EXPECT_EQ(manager->spotRows[d].size(), static_cast<std::size_t>(k));

        // The queue and its count read the department's own queue.
        manager->queues[d].push_back(&customer);
        const Value listed = Read(*manager, row.queueField);
        const auto* list = listed.Get<ValueList>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->size(), 1u);
        const Value count = Read(*manager, row.countField);
        ASSERT_NE(count.Get<int>(), nullptr);
        EXPECT_EQ(*count.Get<int>(), 1);
        // Emptied before the next department so the customer is in one queue at a time; a name
        // that reads the wrong queue then cannot find it there.
        manager->queues[d].clear();
    }
}

}  // namespace
}  // namespace vk
