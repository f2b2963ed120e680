#pragma once

#include <functional>
#include <string>

namespace vk {

class Scene;
class WatchVideo;

// Asks for a rewarded video. A granted one runs `watched` and then tells the scene
// (VideoRewardGranted with the placement); a refused one runs `notWatched`.
void WatchForReward(Scene& scene, WatchVideo& video, const std::string& placement,
                    std::function<void()> watched, std::function<void()> notWatched);

}  // namespace vk
