// The action button runs the task's row in the table; a part registers its own row, and a task
// with no row does nothing.
#include <gtest/gtest.h>

#include "customers/interaction_tasks.h"
#include "core/game_manager_parts.h"
#include "interaction_game.h"

namespace vk::testing {
namespace {

// Puts a task's original row back, whatever the test did to it.
struct RowKept {
    // Keeps a copy of the row, so later registrations for the same task do not change what is put
    // back.
    explicit RowKept(task t) : which(t), row(InteractionTasks::Get().Of(t)) {}
    // Runs even when a failed ASSERT returns early. The table is shared between tests, and a row
    // left behind would hold a lambda whose captured locals are gone.
    ~RowKept() { InteractionTasks::Get().Register(which, row.run, row.hidesActionButton); }
    task which;
    InteractionTasks::Row row;
};

struct TaskTable : InteractionGame {
    Interactable& PointWith(task t) {
        for (Interactable* p : scene().FindObjectsOfType<Interactable>(true))
            if (p->SelectTask == t) return *p;
        // Throwing ends the test with a clear message, where a null result would need a check at
        // each caller.
        throw std::runtime_error("no point with that task");
    }
    bool ActionShown() { return ray().actionBTN->gameObject().activeSelf(); }
    void ShowAction() { ray().actionBTN->gameObject().SetActive(true); }
};

TEST_F(TaskTable, APartsOwnRowRunsInsteadAndAMissingRowDoesNothing) {
    StartPastOnboarding();
    const RowKept kept(task::TicketMachine);
    Interactable& machine = PointWith(task::TicketMachine);
    // The flag is cleared and the panel hidden first, so a panel seen later was opened by the
    // machine's own row.
    gm().TicketM = false;
    Show(gm().Ticket_Panel, false);

    int ran = 0;
    InteractionTasks::Get().Register(
        task::TicketMachine,
        [&](Interactable& at) {
            EXPECT_EQ(&at, &machine);
            ++ran;
        },
        false);
    ShowAction();
    machine.Interact();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(gm().Ticket_Panel->activeSelf()) << "the replaced row did not run";
    EXPECT_TRUE(ActionShown()) << "this row keeps the button";

    // A row with no function must be skipped, so the count stays at 1 and the button stays up.
    InteractionTasks::Get().Register(task::TicketMachine, nullptr, false);
    machine.Interact();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(gm().Ticket_Panel->activeSelf());
    EXPECT_TRUE(ActionShown());

    InteractionTasks::Get().Register(task::TicketMachine, kept.row.run, kept.row.hidesActionButton);
    machine.Interact();
    EXPECT_TRUE(gm().Ticket_Panel->activeSelf()) << "the machine's own row opens the panel";
    EXPECT_FALSE(ActionShown()) << "and puts the button away";
}

TEST(TaskTableRows, ATaskOutsideTheTableHasAnEmptyRow) {
    const InteractionTasks::Row& row = InteractionTasks::Get().Of(static_cast<task>(99));
    EXPECT_FALSE(row.run);
    EXPECT_FALSE(row.hidesActionButton);
    // Registering outside the table must be ignored. If it wrote into the empty row handed out for
    // unknown tasks, the lookup below would find a function.
    InteractionTasks::Get().Register(
        static_cast<task>(-1), [](Interactable&) {}, true);
    EXPECT_FALSE(InteractionTasks::Get().Of(static_cast<task>(-1)).run);
}

}  // namespace
}  // namespace vk::testing
