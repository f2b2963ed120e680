#pragma once

#include <string>

namespace vk {

class ClientWindow;

// A message in the middle of the window with a Quit button, shown before any game exists
// (the save cannot be used). Returns when the player presses Quit, Esc or Enter, or closes the
// window; after `maxFrames` frames when that is above 0 (scripted runs have no player).
void ShowMessageBox(ClientWindow& window, const std::string& title, const std::string& message,
                    int maxFrames);

}  // namespace vk
