// The queue and customer rules of the invariant checker.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "platform/core/scene.h"
#include "sim/case_label.h"
#include "watched_bank.h"

namespace vk {
namespace {

// A bank whose deposit queue has filled: two customers or more waiting.
class QueuedBank : public WatchedBank {
  public:
    // Waits one second at a time, at most 120 times, and may give up with fewer than two
    // customers. A constructor cannot use ASSERT, so each test checks the size itself before it
    // relies on front() or back().
    QueuedBank() {
        for (int i = 0; i < 120 && Deposits().size() < 2; ++i) Wait(1.0);
    }
    // Looked up anew on each call, so neither accessor keeps a manager from before a restart.
    CustomerManager& manager() { return *scene().Instance<CustomerManager>(); }
    CustomerManager::Queue& Deposits() { return manager().queues[Countertype::Deposit]; }
};

TEST(InvariantQueues, CustomersComingAndGoingKeepEveryRule) {
    QueuedBank bank;
    ASSERT_GE(bank.Deposits().size(), 2u);
    // Serve the queue through the cashier, so customers also leave through the exit.
    bank.store().StoreInt("DepositHired", 1);
    ASSERT_EQ(bank.Run("restart\nwait 90").exitCode, kScenarioPassed);
    EXPECT_EQ(bank.BrokenRule(), "") << bank.Report();
    // Without a served customer the run would prove little about leaving; a key never written
    // counts as 0 and fails.
    EXPECT_GT(std::get<std::int32_t>(
                  bank.store().Get("Deposit_Cus").value_or(StoreValue{std::int32_t{0}})),
              0);
}

struct QueueCase {
    const char* label;
    // Breaks the rule; returns how to put the queues back, so no game code meets the fault.
    std::function<std::function<void()>(QueuedBank&)> breakIt;
    const char* rule;
};

void PrintTo(const QueueCase& c, std::ostream* os) {
    *os << c.label;
}

class InvariantQueueRule : public ::testing::TestWithParam<QueueCase> {};

TEST_P(InvariantQueueRule, CatchesItsFault) {
    QueuedBank bank;
    ASSERT_GE(bank.Deposits().size(), 2u);
    ASSERT_EQ(bank.CheckNow(), "") << bank.Report();
    const std::function<void()> undo = GetParam().breakIt(bank);
    // EXPECT and not ASSERT, so that undo also runs after a mismatch. The undo functions hold the
    // bank by reference and must be called while it still exists.
    EXPECT_EQ(bank.CheckNow(), GetParam().rule) << bank.Report();
    if (undo) undo();
}

const QueueCase kQueueCases[] = {
    {"queue over its capacity",
     [](QueuedBank& b) {
         // With at least two customers waiting, a capacity of 1 is exceeded. The old value is
         // captured by copy, because this local is gone by the time undo runs.
         const int before = b.manager().capacities[Countertype::Deposit];
         b.manager().capacities[Countertype::Deposit] = 1;
         return std::function<void()>(
             [&b, before] { b.manager().capacities[Countertype::Deposit] = before; });
     },
     "queue.capacity"},
    {"customer in two queues",
     [](QueuedBank& b) {
         // The front customer stays in the deposit queue as well. Undo pops the back entry, which
         // is the right one only because no frame runs in between that could add somebody behind
         // it.
         b.manager().queues[Countertype::WithDraw].push_back(b.Deposits().front());
         return std::function<void()>(
             [&b] { b.manager().queues[Countertype::WithDraw].pop_back(); });
     },
     "queue.single"},
    {"customer in another desk's queue",
     [](QueuedBank& b) {
         // Moved rather than copied, so the customer is still in one queue only and queue.single
         // holds. Taking the last one leaves the places of the others unchanged.
         CustomerAI* last = b.Deposits().back();
         b.Deposits().pop_back();
         b.manager().queues[Countertype::WithDraw].push_back(last);
         return std::function<void()>([&b, last] {
             b.manager().queues[Countertype::WithDraw].pop_back();
             b.Deposits().push_back(last);
         });
     },
     "queue.department"},
    {"customer off its spot",
     [](QueuedBank& b) {
         CustomerAI* front = b.Deposits().front();
         // The front customer belongs on spot 0, the value undo puts back; 2 does not match its
         // place in the queue.
         front->spotIndices[Countertype::Deposit] = 2;
         return std::function<void()>([front] { front->spotIndices[Countertype::Deposit] = 0; });
     },
     "queue.spot"},
    {"queued customer still walking to the token",
     [](QueuedBank& b) {
         CustomerAI* front = b.Deposits().front();
         const CustomerState was = front->currentState;
         // Only the state changes; the customer keeps its place, so queue and state contradict
         // each other.
         front->currentState = CustomerState::GetToken;
         return std::function<void()>([front, was] { front->currentState = was; });
     },
     "customer.state"},
    {"waiting customer left out of every queue",
     [](QueuedBank& b) {
         // The reverse of the case above: the state still says waiting, but no queue holds the
         // customer. Undo can append it again because it was the last.
         CustomerAI* last = b.Deposits().back();
         b.Deposits().pop_back();
         return std::function<void()>([&b, last] { b.Deposits().push_back(last); });
     },
     "customer.state"},
    {"queue place holding no customer",
     [](QueuedBank& b) {
         // Uses a queue other than the deposit one, so the waiting customers keep their places and
         // only the null entry is wrong.
         b.manager().queues[Countertype::Investment].push_back(nullptr);
         return std::function<void()>(
             [&b] { b.manager().queues[Countertype::Investment].pop_back(); });
     },
     "queue.dangling"},
};

INSTANTIATE_TEST_SUITE_P(Faults, InvariantQueueRule, ::testing::ValuesIn(kQueueCases),
                         [](const ::testing::TestParamInfo<QueueCase>& c) {
                             return CaseLabel(c.param.label);
                         });

TEST(InvariantQueues, ACustomerDestroyedAwayFromTheExitIsCaught) {
    QueuedBank bank;
    ASSERT_GE(bank.Deposits().size(), 2u);
    // Destruction happens at the end of the frame; the checker runs after it.
    bank.scene().Destroy(bank.Deposits().back()->gameObject());
    bank.host().Frames(1);
    EXPECT_EQ(bank.BrokenRule(), "customer.exit") << bank.Report();
    // The host has to stop by itself on the broken rule; the checker's report alone would not show
    // that.
    EXPECT_TRUE(bank.host().stoppedByCheck());
    // A broken run steps no further.
    EXPECT_EQ(bank.host().Frames(10), 0);
}

}  // namespace
}  // namespace vk
