#include "platform/content/scene_loader.h"

#include "platform/content/scene_file_load.h"

namespace vk {

const ObjectTemplate* SceneContent::FindTemplate(std::string_view name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second;
}

SceneContent LoadSceneFile(Scene& scene, const std::filesystem::path& contentRoot,
                           const std::filesystem::path& file) {
    SceneFileLoad load(scene, contentRoot, file);
    while (load.Step()) {
    }
    return load.content();
}

SceneContent LoadSceneFiles(Scene& scene, const std::vector<SceneFile>& files) {
    if (files.empty()) return {};
    SceneFileLoad load(scene, {}, {}, files);
    while (load.Step()) {
    }
    return load.content();
}

}  // namespace vk
