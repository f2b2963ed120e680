#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cash/countertype.h"
#include "customers/customer_state.h"
#include "platform/core/space.h"
#include "sim/invariants/rule_break.h"

namespace vk {

class CustomerAI;
class Scene;

// The customers and queues of the bank, frame by frame: each queue within its capacity, in
// order, each of its customers on the spot of its place and of the queue's department, no one
// in two queues; every customer queued, walking, or gone only at the exit.
class CustomerWatch {
  public:
    void Reset() { last_.clear(); }
    std::optional<RuleBreak> Check(Scene& scene);

  private:
    struct Seen {
        const CustomerAI* customer = nullptr;
        CustomerState state = CustomerState::GetToken;
        Vec3 position{0.0f};
        std::string name;
    };
    // In the scene's order of objects; the lists are kept from frame to frame for their room.
    std::vector<Seen> last_, now_;
    std::vector<const CustomerAI*> live_;  // sorted, for lookups
    std::vector<std::pair<const CustomerAI*, Countertype>> queuedIn_;
};

}  // namespace vk
