#pragma once

#include <string>

namespace vk {

class SimHost;

// The bot's way in from the main menu, as a player goes: it opens the settings, turns the
// camera's sensitivity to `sensitivity` (3 to 9) on the slider, closes them, presses Play and
// waits through the loading scene until the bank is running. False with `error` when a step
// cannot be done or the bank does not come up in time.
bool BotEnterFromMenu(SimHost& host, float sensitivity, std::string& error);

}  // namespace vk
