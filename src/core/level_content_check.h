#pragma once

#include <filesystem>
#include <vector>

#include "platform/content/scene_files.h"

namespace vk {

// What the generic scene loader cannot judge about the level table, checked on the scene's
// files before anything is made: every LevelBarHandling gives pointsRequiredPerLevel with at
// least one level (entry 0 is unused), and every level's entry is at least 1 (a 0 would
// complete the level with no points and leave the bar with nothing to measure against).
// Throws ContentError naming the file and the JSON path of the first problem.
void CheckLevelContent(const std::vector<SceneFile>& files);

// The same for a scene file and everything it includes.
void CheckLevelContent(const std::filesystem::path& contentRoot, const std::filesystem::path& file);

}  // namespace vk
