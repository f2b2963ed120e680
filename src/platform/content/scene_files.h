#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/json.h"

namespace vk {

// One parsed file of a scene, named as errors name it (relative to the content root).
struct SceneFile {
    std::string name;
    Json json;
};

// Reads `file` and everything it includes, checks the top-level keys, and returns the files
// with each file's includes before the file itself, as if they were written at its top.
// Include cycles and a file included twice are errors.
std::vector<SceneFile> ReadSceneFiles(const std::filesystem::path& contentRoot,
                                      const std::filesystem::path& file);

// How errors name a file: relative to the content root when it lies inside it.
std::string ContentFileName(const std::filesystem::path& contentRoot,
                            const std::filesystem::path& file);

}  // namespace vk
