#pragma once

#include <string>

namespace vk::cash {

// "mm:ss" of the whole minutes and whole seconds left; nothing left reads "00:00".
std::string CountdownText(float secondsLeft);

}  // namespace vk::cash
