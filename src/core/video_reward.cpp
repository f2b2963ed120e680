#include "core/video_reward.h"

#include "core/game_events.h"
#include "platform/core/scene.h"
#include "platform/video/watch_video.h"

namespace vk {

void WatchForReward(Scene& scene, WatchVideo& video, const std::string& placement,
                    std::function<void()> watched, std::function<void()> notWatched) {
    // The service forgets a scene's actions when the scene goes, so the scene outlives this.
    Scene* s = &scene;
    video.WatchRewardedVideo(
        placement,
        [s, placement, watched = std::move(watched)] {
            if (watched) watched();
            s->events().Publish(VideoRewardGranted{placement});
        },
        std::move(notWatched));
}

}  // namespace vk
