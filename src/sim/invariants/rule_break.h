#pragma once

#include <string>

namespace vk {

// A rule of the bank that a frame broke.
struct RuleBreak {
    std::string rule;    // "money.explained", "queue.spot", ...
    std::string detail;  // what and by how much, in words
};

}  // namespace vk
