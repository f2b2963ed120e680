#pragma once

#include <filesystem>

namespace vk {

class SceneManager;

// Registers every component kind of the game with the type registry.
void RegisterGameTypes();

// Registers "MainScene", "MainMenu", "Loading" and "Splash", each built from
// content/scenes/NAME.json.
void RegisterGameScenes(SceneManager& scenes, const std::filesystem::path& contentRoot);

// The content folder: $VAULTKEEPER_CONTENT, else the nearest "content" folder beside or above
// the program, else the installed data folder. Throws std::runtime_error naming where it looked.
std::filesystem::path FindContentRoot(const std::filesystem::path& programPath);

}  // namespace vk
