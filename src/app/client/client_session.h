#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/client/client_view.h"
#include "app/client/client_window.h"
#include "app/client/openal_output.h"
#include "app/logic/app_options.h"
#include "app/logic/control_router.h"

namespace vk {

class Engine;

// What every mode of the window program shares: the window, the view, the sound output and
// the control router (made once the game's engine exists).
struct ClientSession {
    AppOptions options;
    std::filesystem::path contentRoot;
    std::unique_ptr<ClientWindow> window;
    std::unique_ptr<ClientView> view;
    std::unique_ptr<OpenAlOutput> audio;
    std::unique_ptr<ControlRouter> router;
    Engine* engine = nullptr;

    // Hooks an engine up: its input to a new router, its audio to the output (once).
    void Attach(Engine& engine);
    // Lets go of the engine before it goes away.
    void Detach();
    // The window's size into the router and the game's input.
    void UpdateScreen();
    // Draws the frame of `scene`, records its split (with `updateMs` for the game's step) and
    // shows it; `capture`, when given, receives the frame first.
    void Present(Scene& scene, float dt, double updateMs, bool measure,
                 const std::function<void()>& capture = {});
};

int RunPlay(ClientSession& session);
int RunScript(ClientSession& session);
int RunBench(ClientSession& session);

}  // namespace vk
