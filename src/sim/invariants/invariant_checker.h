#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim/invariants/customer_watch.h"
#include "sim/invariants/money_snapshot.h"
#include "sim/invariants/robbery_watch.h"
#include "sim/invariants/rule_break.h"

namespace vk {

class Scene;

struct InvariantViolation {
    std::int64_t frame = 0;
    double gameTime = 0.0;
    RuleBreak what;

    // "invariant broken at frame 120 (2.000 game seconds): money.explained: ..."
    std::string Text() const;
};

// Checks the bank after every frame: money moves only through the operations that move it
// and every such operation balances; no drawer passes its limit; the carried stack holds whole
// bundles; what is in memory is what is saved; the queues keep their order, their spots and
// their capacity; every customer is queued, walking, or gone at the exit; a robbery takes just
// what the drawers and hands lost, nothing under guard, and comes at most once a day.
//
// Call Check after each frame with the scene the frame ran. A scene it has not seen (the
// first, or one loaded since) is taken as it is and watched from there.
class InvariantChecker {
  public:
    // False, with `violation()` set, at the first frame that broke a rule; once broken it
    // stays broken.
    bool Check(Scene& scene, std::int64_t frame);

    const std::optional<InvariantViolation>& violation() const { return violation_; }
    std::int64_t framesChecked() const { return framesChecked_; }

  private:
    void Watch(Scene& scene);
    std::optional<RuleBreak> Rules(Scene& scene);

    Scene* scene_ = nullptr;
    int loadCount_ = -1;
    MoneySnapshot money_;
    CustomerWatch customers_;
    RobberyWatch robberies_;
    std::optional<InvariantViolation> violation_;
    std::int64_t framesChecked_ = 0;
};

}  // namespace vk
