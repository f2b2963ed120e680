/*
 * Starts the window program and runs the live game. RunClient turns the arguments into a
 * ClientSession with content root, window and view, then hands it to one runner: script, bench or
 * play. RunPlay owns the save, analytics, video and engine, and lends the engine to the session
 * through Attach. Each frame it polls the window, applies the input, steps the engine and calls
 * Present. Detach takes back the pointers and callbacks that the session's longer-lived window and
 * view were lent.
 */
#include "app/client/app_main.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>

#include "app/client/client_session.h"
#include "app/client/message_box.h"
#include "app/client/now_ms.h"
#include "app/client/screen_awake.h"
#include "app/logic/page_opener.h"
#include "app/logic/png_image.h"
#include "platform/engine/engine.h"
#include "platform/store/save_lock.h"
#include "platform/store/save_path.h"
#include "platform/store/sqlite_store.h"
#include "platform/video/local_sponsor_service.h"
#include "scene/scene_catalog.h"
#include "sim/lib/sim_host.h"

namespace vk {
namespace {

// The sponsor break: ready a second after loading, 8 seconds long.
constexpr float kSponsorLoadSeconds = 1.0f;
constexpr float kSponsorBreakSeconds = 8.0f;

// Either variable is enough, and an empty one counts as unset: DISPLAY="" with no WAYLAND_DISPLAY
// gives false.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// F12: the frame as a PNG in the current folder, named by the time.
void SaveScreenshot(const ClientView& view) {
    const std::time_t now = std::time(nullptr);
    // A name with a four-digit year takes 31 characters and its terminator, so 64 leaves room.
    char name[64];
    std::strftime(name, sizeof name, "vaultkeeper-%Y%m%d-%H%M%S.png", std::localtime(&now));
    std::string error;
    if (WritePng(name, view.ReadPixels(), error))
        std::cerr << "vaultkeeper: wrote " << name << '\n';
    else
        std::cerr << "vaultkeeper: " << error << '\n';
}

}  // namespace

// The router is built on this engine's input, so each engine gets a new one; the audio output is
// made once and kept for later engines. The engine is borrowed and must outlive the attachment.
void ClientSession::Attach(Engine& e) {
    engine = &e;
    router = std::make_unique<ControlRouter>(e.input());
    window->SetRouter(router.get());
    // The new router has had no screen size from the session yet, so it gets one before any input
    // is applied through it.
    UpdateScreen();
    if (!audio) audio = std::make_unique<OpenAlOutput>();
    // An output that is not ready does not stop the game: the engine is left without it and the
    // reason goes to the log and the view.
    if (audio->ready()) {
        e.audio().SetOutput(audio.get());
        audio->DescribeClips(e.audio());
        e.log().Info("vaultkeeper: " + audio->status());
    } else {
        e.log().Warning("vaultkeeper: " + audio->status());
    }
    view->audioStatus = audio->status();
    // This holds a reference to the engine, so it has to be cleared before the engine goes; Detach
    // does that.
    view->keptScenes = [&e] { return e.scenes().keptScenes(); };
}

// The window lets go of the router before the router is freed, and the engine lets go of the audio
// output while the engine pointer is still set. The null check allows a call when no engine was
// ever attached, as after a script that failed before its first frame.
void ClientSession::Detach() {
    window->SetRouter(nullptr);
    window->onFocus = nullptr;
    window->onIconify = nullptr;
    window->onInspectorKey = nullptr;
    window->onScreenshotKey = nullptr;
    window->onBlockedPress = nullptr;
    window->blockGameInput = false;
    if (engine) engine->audio().SetOutput(nullptr);
    view->sponsor = nullptr;
    view->keptScenes = nullptr;
    router.reset();
    engine = nullptr;
}

// Called every frame to follow resizes. A width or height of zero is skipped, so the router keeps
// its last usable size.
void ClientSession::UpdateScreen() {
    if (router && window->width() > 0 && window->height() > 0)
        router->SetScreen(static_cast<float>(window->width()),
                          static_cast<float>(window->height()));
}

// Needs an attached session, since it dereferences the router. `updateMs` is the caller's own
// timing of the game step, passed through into the frame's split.
void ClientSession::Present(Scene& scene, float dt, double updateMs, bool measure,
                            const std::function<void()>& capture) {
    if (audio) audio->Update();
    const double start = NowMs();
    const ClientView::Timing t = view->Draw(scene, *router, dt, measure || view->inspectorOpen);
    // The capture reads the pixels between drawing and swapping, because the back buffer's
    // contents are not guaranteed after a swap.
    if (capture) capture();
    window->Swap();
    FrameSplit split;
    split.ms[static_cast<std::size_t>(FramePart::Update)] = updateMs;
    split.ms[static_cast<std::size_t>(FramePart::World)] = t.worldMs;
    split.ms[static_cast<std::size_t>(FramePart::Hud)] = t.hudMs;
    // What is left after the world and the HUD, the capture and the swap included: 16 ms in all
    // with 9 for the world and 3 for the HUD leaves 4. The clamp keeps separately taken timings
    // from giving a negative rest.
    split.ms[static_cast<std::size_t>(FramePart::Other)] =
        std::max(0.0, NowMs() - start - t.worldMs - t.hudMs);
    view->stats.Add(split);
}

// Returns 1 when the save cannot be used, the scene does not load or changes stay unwritten,
// otherwise 0. The engine is declared after the store, analytics and video it refers to, so it is
// destroyed before them.
int RunPlay(ClientSession& session) {
    const AppOptions& o = session.options;
    // Zero means no limit: the frame count of the options applies only when it was given on
    // purpose.
    const int maxFrames = o.framesGiven ? o.frames : 0;
    std::optional<SaveLock> lock;  // released after the store's last flush
    std::unique_ptr<SqliteStore> store;
    std::filesystem::path savePath;
    try {
        savePath = o.save.empty() ? DefaultSavePath() : std::filesystem::path(o.save);
        // The lock comes before the store, so if taking it throws, the save has not been opened.
        lock.emplace(SaveLock::Acquire(savePath));
        std::string notice;
        store = SqliteStore::Open(savePath, StoreOpenMode::SetAsideDamaged, &notice);
        if (!notice.empty()) std::cerr << notice << '\n';
    } catch (const StoreError& e) {
        std::cerr << "vaultkeeper: " << e.what() << '\n';
        // Before the bank loads, in the window the player is looking at.
        ShowMessageBox(*session.window, "The save cannot be used", e.what(), maxFrames);
        return 1;
    }
    store->SetErrorSink([](const std::string& m) { std::cerr << "vaultkeeper: " << m << '\n'; });
    JsonLinesAnalytics analytics(
        savePath.parent_path() / "analytics.jsonl",
        [](const std::string& m) { std::cerr << "vaultkeeper: analytics: " << m << '\n'; });
    LocalSponsorService video(kSponsorLoadSeconds, kSponsorBreakSeconds);
    EngineConfig config;
    config.seed = o.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    Engine engine(config, *store, analytics, video);
    engine.log().SetEcho(&std::cerr, LogLevel::Warning);
    GameScenes(session.contentRoot)(engine.scenes());
    // A scene loading behind the splash or the loading screen keeps to a few milliseconds a
    // frame and never waits for its reading and baking threads: the window keeps drawing.
    engine.scenes().SetBackgroundWaits(false);
    session.Attach(engine);
    session.view->sponsor = &video;
    session.window->onBlockedPress = [&](float x, float y) {
        session.view->PressDuringBreak(x, y);
    };
    session.window->onInspectorKey = [&] {
        session.view->inspectorOpen = !session.view->inspectorOpen;
    };
    // Losing the focus releases what the router holds, so a key let up over another window does
    // not stay pressed in the game.
    session.window->onFocus = [&](bool focused) {
        if (!focused && session.router) session.router->ReleaseAll(engine.scene());
    };
    session.window->onIconify = [&](bool iconified) { engine.OnApplicationPause(iconified); };
    // The key only raises this flag; the picture is taken later in the frame, once there is
    // something drawn to read.
    bool shotWanted = false;
    session.window->onScreenshotKey = [&] { shotWanted = true; };
    if (std::string why; !session.view->MakeBankPictures(session.contentRoot, why))
        engine.log().Warning("vaultkeeper: the loading pictures were not made: " + why);
    PageOpener pages(engine.log());
    engine.SetPageOpener([&pages](const std::string& address) { pages.Open(address); });
    ScreenAwake awake(engine.log());
    if (!engine.scenes().LoadScene(o.scene)) {
        std::cerr << "vaultkeeper: the scene " << o.scene << " did not load\n";
        return 1;
    }

    // The clock starts after the set-up and the load call, so their time does not land in the
    // first step's dt.
    double last = session.window->time();
    for (int frame = 0; !session.window->ShouldClose() && !engine.quitRequested() &&
                        (maxFrames <= 0 || frame < maxFrames);
         ++frame) {
        session.window->PollEvents();
        const double now = session.window->time();
        const auto dt = static_cast<float>(now - last);
        last = now;
        awake.Tick(now);
        pages.Reap();
        session.UpdateScreen();
        // Set after this frame's poll, so it governs the events of the next one.
        session.window->blockGameInput = session.view->sponsorShowing();
        const double start = NowMs();
        // Applied before the step, so input polled this frame already acts in it.
        session.router->Apply(engine.scene());
        engine.StepReal(dt);
        const double updateMs = NowMs() - start;
        Scene* scene = engine.scene();
        // With no scene nothing is drawn, but the frame still counts towards the limit and a
        // wanted screenshot waits for the next drawn frame.
        if (!scene) continue;
        std::function<void()> capture;
        if (shotWanted) {
            shotWanted = false;
            capture = [&] { SaveScreenshot(*session.view); };
        }
        session.Present(*scene, dt, updateMs, false, capture);
    }
    engine.Quit();
    session.Detach();
    // Asked after the engine has quit: a change still pending now has not reached the file, so the
    // run reports failure.
    if (store->HasPendingChanges()) {
        std::cerr << "vaultkeeper: the save at " << savePath.string() << " could not be written\n";
        return 1;
    }
    return 0;
}

// Returns 2 for bad arguments, 0 for help, 1 without a display or window, and otherwise the chosen
// runner's code.
int RunClient(const std::vector<std::string>& args, const std::string& programPath) {
    std::string error;
    auto options = ParseAppOptions(args, error);
    if (!options) {
        std::cerr << "vaultkeeper: " << error << "\n" << AppUsage();
        return 2;
    }
    if (options->help) {
        std::cout << AppUsage();
        return 0;
    }
    ClientSession session;
    session.options = *options;
    // Before the window: a broken installation says so without flashing one open.
    session.contentRoot = FindContentRoot(programPath);
    if (!HasDisplay()) {
        std::cerr << "vaultkeeper: no display to open a window on (DISPLAY is not set); run the "
                     "bank without a window with ./vk sim\n";
        return 1;
    }
    ClientWindow::Settings settings;
    settings.width = options->width;
    settings.height = options->height;
    settings.fullscreen = options->fullscreen;
    settings.quality = SettingsFor(options->quality);
    // Scripts and the bench run as fast as frames can be drawn.
    settings.vsync = options->script.empty() && options->benchFrames == 0;
    session.window = ClientWindow::Open(settings, error);
    if (!session.window) {
        std::cerr << "vaultkeeper: " << error << "; run the bank without a window with ./vk sim\n";
        return 1;
    }
    session.view = std::make_unique<ClientView>(*session.window);
    if (session.window->fonts().usingFallback())
        std::cerr << "vaultkeeper: " << session.window->fonts().note() << '\n';
    // A script goes first even when bench frames are set, because RunScript measures them itself
    // once its script has passed.
    if (!options->script.empty()) return RunScript(session);
    if (options->benchFrames > 0) return RunBench(session);
    return RunPlay(session);
}

}  // namespace vk
