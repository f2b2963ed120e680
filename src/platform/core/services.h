#pragma once

#include <functional>

namespace vk {

class Log;
class SaveStore;
class AnalyticsSink;
class WatchVideo;
class AudioSystem;
class Input;
class SceneManager;
class Clock;

// The engine's services a scene's components reach. The engine fills these in; a test may
// leave the ones it does not use empty.
struct Services {
    Log* log = nullptr;
    Clock* clock = nullptr;
    SaveStore* store = nullptr;
    AnalyticsSink* analytics = nullptr;
    WatchVideo* video = nullptr;
    AudioSystem* audio = nullptr;
    Input* input = nullptr;
    SceneManager* scenes = nullptr;
    // Frames per step of the navigation crowd, which then moves by their summed time. 1 (every
    // frame) is the game; more is a headless fast-forward that trades exact paths for speed.
    int crowdStepFrames = 1;
    // Normal exit, as the quit button asks for it: the store is flushed, the program's loop ends.
    std::function<void()> requestQuit = nullptr;
};

}  // namespace vk
