#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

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
        CustomerState state = CustomerState::GetToken;
        Vec3 position{0.0f};
        std::string name;
    };
    std::unordered_map<const CustomerAI*, Seen> last_;
};

}  // namespace vk
