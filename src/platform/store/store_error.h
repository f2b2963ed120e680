#pragma once

#include <stdexcept>
#include <string>

namespace vk {

// A save file or directory that cannot be used at all. The message is one line naming the path
// and the reason, ready to show to the player.
class StoreError : public std::runtime_error {
  public:
    explicit StoreError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vk
