#pragma once

namespace vk {

// The app went to the background (a full-screen video, the window minimised) or came back.
// While in the background the game's time stands still and nothing in the scene runs; the
// store was flushed as it went. Told on the active scene's events.
struct AppBackgroundChanged {
    bool inBackground = false;
};

// A rewarded video was watched to the end and its reward granted; the advert break timers
// start over. Told on the active scene's events and on every kept scene's.
struct RewardedVideoFinished {};

}  // namespace vk
