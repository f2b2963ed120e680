#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/render_quality.h"

namespace vk {

// The window program's command line.
struct AppOptions {
    std::string script;        // --script FILE.vks: play the scenario through the window
    std::string screenshot;    // --screenshot OUT.png: the last frame, written at the end
    int frames = 1;            // --frames N: frames drawn after the script, before the picture
    bool framesGiven = false;  // in play, --frames N ends the run after N frames
    int benchFrames = 0;       // --bench-frames N: measure N frames with the bank full
    int drawEvery = 1;         // --draw-every N: a script draws one frame in N (and each picture)
    int width = 1280;          // --size WxH
    int height = 720;
    bool fullscreen = false;                         // --fullscreen
    std::string save;                                // --save PATH: the save file (play only)
    std::string scene = "Splash";                    // --scene NAME: where play starts
    std::optional<std::uint64_t> seed;               // --seed N
    RenderQuality quality = RenderQuality::Default;  // --quality low|default|high
    bool help = false;
};

// Nothing, with `error` in one line, for a bad command line.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
std::string AppUsage();

}  // namespace vk
