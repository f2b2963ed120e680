#pragma once

#include <optional>

#include "sim/invariants/rule_break.h"

namespace vk {

class Scene;

// The loose cash objects add up (cash.loose): every laid-down object is counted once, at a desk
// or in the vault, with its position; the hand holds what the pick count says; the vault's
// places hold no more than ten each; every object is alive.
std::optional<RuleBreak> CheckLooseCash(Scene& scene);

}  // namespace vk
