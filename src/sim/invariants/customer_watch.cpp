/*
 * Takes a list of the frame's customers, then tests the queues against it, then the customers in
 * no queue, and last those seen in the previous frame but missing now. The list of this frame
 * becomes the previous one by a swap at the very end, so a broken rule leaves the older list in
 * place. Check has to run each frame: the distance allowed at the exit covers a single frame's
 * step.
 */
#include "sim/invariants/customer_watch.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "cash/departments.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "platform/core/scene.h"

namespace vk {
namespace {

// A customer is destroyed once it comes within 1.0 of the exit; it may have walked a frame's
// step since it was last seen.
constexpr float kExitReach = 1.5f;
// Only objects with this tag are seen; a queued customer without it would be reported as gone.
constexpr const char* kCustomerTag = "Customer";

std::string DepartmentName(Countertype d) {
    return QueueName(d);
}

std::string StateName(CustomerState s) {
    // Indexed by the number of the state, so the order has to follow CustomerState. A number
    // outside the nine names is printed as digits.
    static const char* names[] = {"GetToken",  "Query",     "Picking",  "Rotation", "Billing",
                                  "GiveMoney", "Returning", "Finished", "Nothing"};
    const int i = static_cast<int>(s);
    return i >= 0 && i < 9 ? names[i] : std::to_string(i);
}

int SpotIndexIn(const CustomerAI& c, Countertype d) {
    // Departments without a customer queue are kept from the index; -1 matches no place in a
    // queue.
    return IsCustomerDepartment(d) ? c.spotIndices[d] : -1;
}

// The states allowed at a place in a queue.
bool QueuedState(CustomerState s) {
    return s == CustomerState::Rotation || s == CustomerState::Billing ||
           s == CustomerState::GiveMoney;
}

// The states allowed outside a queue. Query, Picking and Nothing are in neither group, so a
// customer found in one of them breaks a rule whether queued or not.
bool WalkingState(CustomerState s) {
    return s == CustomerState::GetToken || s == CustomerState::Returning ||
           s == CustomerState::Finished;
}

}  // namespace

std::optional<RuleBreak> CustomerWatch::Check(Scene& scene) {
    // Customers carry their tag; finding them by it is far cheaper than asking every
    // component of the bank whether it is one.
    std::size_t count = 0;
    for (GameObject* o : scene.FindGameObjectsWithTag(kCustomerTag)) {
        CustomerAI* c = o->GetComponent<CustomerAI>();
        if (!c) continue;
        // Entries are overwritten rather than cleared, so their name strings can reuse the memory
        // they already have.
        if (count == now_.size()) now_.emplace_back();
        Seen& seen = now_[count++];
        seen.customer = c;
        seen.state = c->currentState;
        seen.position = c->transform().position();
        seen.name = o->name;
    }
    // Cuts off what an earlier, fuller frame left: with five old entries and three customers now,
    // two stale ones would otherwise count as present.
    now_.resize(count);
    live_.clear();
    for (const Seen& seen : now_) live_.push_back(seen.customer);
    // std::less gives a total order even for pointers to unrelated objects, which plain < does not
    // promise. The binary search has to use the same order.
    std::sort(live_.begin(), live_.end(), std::less<const CustomerAI*>());
    auto isLive = [this](const CustomerAI* c) {
        return std::binary_search(live_.begin(), live_.end(), c, std::less<const CustomerAI*>());
    };
    queuedIn_.clear();
    // Returns a pointer into queuedIn_, which is good only until the next entry is added.
    auto queuedIn = [this](const CustomerAI* c) -> const Countertype* {
        for (const auto& [q, d] : queuedIn_) {
            if (q == c) return &d;
        }
        return nullptr;
    };

    CustomerManager* manager = scene.Instance<CustomerManager>();
    // Without a manager no queue is read, so every customer then has to be in a walking state.
    if (manager) {
        for (Countertype d : kCustomerDepartments) {
            const CustomerManager::Queue* q = manager->QueueOf(d);
            if (!q) continue;
            const int capacity = manager->CapacityOf(d);
            if (static_cast<int>(q->size()) > capacity) {
                return RuleBreak{"queue.capacity", "the " + DepartmentName(d) + " queue holds " +
                                                       std::to_string(q->size()) +
                                                       " customers, capacity " +
                                                       std::to_string(capacity)};
            }
            for (std::size_t i = 0; i < q->size(); ++i) {
                const CustomerAI* c = (*q)[i];
                const std::string where =
                    "place " + std::to_string(i) + " of the " + DepartmentName(d) + " queue";
                // Has to come before the tests below, which read through the pointer; this one
                // compares just the address.
                if (!isLive(c)) {
                    return RuleBreak{"queue.dangling", where + " holds a customer that is gone"};
                }
                // Also catches a customer that stands twice in the same queue.
                if (const Countertype* first = queuedIn(c)) {
                    return RuleBreak{"queue.single", c->gameObject().name + " is in the " +
                                                         DepartmentName(*first) + " and at " +
                                                         where};
                }
                // Kept beyond this loop: the test for customers in no queue looks them up here.
                queuedIn_.emplace_back(c, d);
                if (c->Department() != d) {
                    return RuleBreak{"queue.department", c->gameObject().name + " of the " +
                                                             DepartmentName(c->Department()) +
                                                             " desk waits at " + where};
                }
                // Places count from 0, so the third in the queue must have spot index 2.
                if (SpotIndexIn(*c, d) != static_cast<int>(i)) {
                    return RuleBreak{"queue.spot", c->gameObject().name + " at " + where +
                                                       " has spot index " +
                                                       std::to_string(SpotIndexIn(*c, d))};
                }
                if (!QueuedState(c->currentState)) {
                    return RuleBreak{"customer.state", c->gameObject().name + " at " + where +
                                                           " is in state " +
                                                           StateName(c->currentState)};
                }
            }
        }
    }

    for (const Seen& seen : now_) {
        if (queuedIn(seen.customer) || WalkingState(seen.state)) continue;
        return RuleBreak{"customer.state", seen.name + " is in state " + StateName(seen.state) +
                                               " but in no queue: it would wait for ever"};
    }

    const GameObject* exit = manager ? manager->Endpoint : nullptr;
    // The customer may no longer exist, so its pointer is only compared; name, state and position
    // come from the copy made in the previous frame.
    for (const Seen& seen : last_) {
        if (isLive(seen.customer)) continue;
        if (seen.state != CustomerState::Finished) {
            return RuleBreak{"customer.exit", seen.name + " vanished in state " +
                                                  StateName(seen.state) +
                                                  " instead of leaving through the exit"};
        }
        if (exit) {
            // Measured from the last seen position to where the exit is now: 1.2 passes, 2.0
            // breaks the rule.
            const float away = glm::length(exit->transform().position() - seen.position);
            if (away > kExitReach) {
                return RuleBreak{"customer.exit", seen.name + " vanished " + std::to_string(away) +
                                                      " units away from the exit"};
            }
        }
    }
    std::swap(last_, now_);
    return std::nullopt;
}

}  // namespace vk
