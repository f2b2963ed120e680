#pragma once

#include <functional>
#include <string>

namespace vk {

class Log;
class SaveStore;
class AnalyticsSink;
class WatchVideo;
class AudioSystem;
class Input;
class SceneManager;
class Clock;
class InstanceRegistry;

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
    // Class-wide references of objects that outlive their scene (the music player); shared by
    // every scene the engine makes.
    InstanceRegistry* keptInstances = nullptr;
    // Frames per step of the navigation crowd, which then moves by their summed time. 1 (every
    // frame) is the game; more is a headless fast-forward that trades exact paths for speed.
    int crowdStepFrames = 1;
    // Threads the crowd shares its agents' work over, counting the game's own; the crowd moves
    // the same whatever the number, only sooner.
    int crowdThreads = 1;
    // Normal exit, as the quit button asks for it: the store is flushed, the program's loop ends.
    std::function<void()> requestQuit = nullptr;
    // Hands a checked page address to the desktop's opener; empty where there is none.
    std::function<void(const std::string&)> openPage = nullptr;
};

}  // namespace vk
