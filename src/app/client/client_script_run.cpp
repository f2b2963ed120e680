// The window program's scripted runs and its frame bench.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/client/bench_crowd.h"
#include "app/client/client_session.h"
#include "app/client/now_ms.h"
#include "app/logic/client_script.h"
#include "app/logic/inspector_model.h"
#include "app/logic/png_image.h"
#include "platform/base/analytics.h"
#include "platform/core/input.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/video/local_sponsor_service.h"
#include "platform/video/rewarded_video_service.h"
#include "platform/video/scripted_video_service.h"
#include "sim/lib/scenario_runner.h"
#include "sim/lib/scenario_script.h"

namespace vk {
namespace {

// Scripted and bench frames step by this fixed time, however long they take to draw.
constexpr float kFrame = 1.0f / 60.0f;

// The processor time the measured frames took on every thread (the software renderer draws on
// several): on a shared machine the wall clock says how busy the others were, this says how
// much work a frame is.
class BenchClock {
  public:
    BenchClock() : cpu_(std::clock()), wall_(NowMs()) {}
    std::string Report(int frames) const {
        // std::clock adds up the processor time of all the process's threads. 600 ms of it over
        // 300 ms of wall time in 30 frames reads as 20.00 ms a frame and 2.0 threads busy.
        const double cpuMs =
            1000.0 * static_cast<double>(std::clock() - cpu_) / static_cast<double>(CLOCKS_PER_SEC);
        const double wallMs = NowMs() - wall_;
        const double n = static_cast<double>(std::max(frames, 1));
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "processor %.2f ms a frame over every thread (%.1f threads busy on average)",
                      cpuMs / n, wallMs > 0.0 ? cpuMs / wallMs : 0.0);
        return buf;
    }

  private:
    std::clock_t cpu_;
    double wall_;
};

// Rounds to the nearest frame but never below one, so a press always lasts long enough to be
// stepped: 0.5 s gives 30 frames, 0.02 s gives 1 and 0 s gives 1.
std::int64_t FramesFor(float seconds) {
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::lround(seconds / kFrame)));
}

// Names are matched exactly, case included, and several may share a key. Nothing comes back for an
// unknown name, which Run reports as a failed command.
std::optional<AppKey> KeyNamed(const std::string& name) {
    static const std::pair<const char*, AppKey> kNames[] = {
        {"W", AppKey::Forward},       {"Up", AppKey::Forward},   {"S", AppKey::Back},
        {"Down", AppKey::Back},       {"A", AppKey::Left},       {"Left", AppKey::Left},
        {"D", AppKey::Right},         {"Right", AppKey::Right},  {"Shift", AppKey::Sprint},
        {"E", AppKey::Action},        {"Space", AppKey::Action}, {"Q", AppKey::Pick},
        {"F", AppKey::Drop},          {"Esc", AppKey::Pause},    {"Enter", AppKey::Confirm},
        {"Backspace", AppKey::Erase},
    };
    for (const auto& [n, k] : kNames) {
        if (name == n) return k;
    }
    // "3" becomes Digit0 + 3, which relies on the ten digit keys standing in order in AppKey.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<AppKey>(static_cast<int>(AppKey::Digit0) + (name[0] - '0'));
    return std::nullopt;
}

// A frame of the scripted run: drawn, shown, and the window's events handed to the game.
struct ScriptFrames {
    explicit ScriptFrames(ClientSession& s) : session(s) {}
    ClientSession& session;
    // Filled in after the host is built, because the host's options already hold a callback into
    // this object. It must be set before the first frame.
    SimHost* host = nullptr;
    // The path of a wanted picture. While it is set, the next frame is drawn whatever `drawEvery`
    // says.
    std::string pendingShot;
    std::string shotError;
    // Zero until a first frame has ended, so that frame reports no update time instead of a huge
    // one.
    double lastEnd = 0.0;
    int drawEvery = 1;  // the game steps every frame; one in this many is drawn
    int undrawn = 0;    // frames stepped since the last drawn one
    float undrawnDt = 0.0f;

    // Runs after each step of the host. The time since the last call ended is taken as the update
    // time, and false comes back once the window is to close.
    bool After(Scene& scene) {
        const double updateMs = lastEnd > 0.0 ? NowMs() - lastEnd : 0.0;
        // The session is attached at the first frame, which is when the router and the audio
        // output come into being.
        if (!session.engine) session.Attach(host->engine());
        undrawnDt += kFrame;
        // With `drawEvery` at 3, two frames return early and the third is drawn with a dt of 3/60
        // s. A pending picture skips the count, and the drawn frame starts it again.
        if (pendingShot.empty() && ++undrawn < drawEvery) {
            // Not drawn, but the window's events still reach the game this frame.
            session.window->PollEvents();
            session.UpdateScreen();
            session.router->Apply(&scene);
            lastEnd = NowMs();
            return !session.window->ShouldClose();
        }
        // The drawn frame animates over every frame since the last one.
        const float dt = undrawnDt;
        undrawn = 0;
        undrawnDt = 0.0f;
        std::function<void()> capture;
        if (!pendingShot.empty()) {
            // Runs inside Present, before the swap. The path is cleared even when writing fails,
            // so the next frame does not try again; the error stays for the caller to read.
            capture = [this] {
                std::string error;
                if (!WritePng(pendingShot, session.view->ReadPixels(), error)) shotError = error;
                pendingShot.clear();
            };
        }
        // Scripts are not about speed: each frame waits for its drawing, so the split it
        // reports puts the drawing under 3D and HUD rather than under the swap.
        session.Present(scene, dt, updateMs, true, capture);
        // Events polled here are applied at once, so they are in place for the next step.
        session.window->PollEvents();
        session.UpdateScreen();
        session.router->Apply(&scene);
        lastEnd = NowMs();
        return !session.window->ShouldClose();
    }
};

class ScriptRun {
  public:
    ScriptRun(ClientSession& session, SimHost& host, ScriptFrames& frames)
        : session_(session), host_(host), frames_(frames) {}

    // Nothing when the command did its work.
    std::optional<std::string> Run(const ClientCommand& cmd) {
        // The router exists only once a frame has run, so the pointer and key commands below
        // depend on a started game.
        if (!host_.scene()) return std::string("no scene is running (start comes first)");
        const float w = static_cast<float>(session_.window->width());
        const float h = static_cast<float>(session_.window->height());
        // Scripts give positions on a 1920 by 1080 screen, scaled here to the window: (960, 540)
        // becomes (480, 270) in a window of 960 by 540.
        auto at = [&](float x, float y) { return Vec2(x * w / 1920.0f, y * h / 1080.0f); };
        const auto& n = cmd.numbers;
        if (cmd.verb == "click" || cmd.verb == "hold") {
            const Vec2 p = at(n[0], n[1]);
            Pointer(p, true);
            // The press and the release each get a frame of their own, so the game can see the
            // button down before it goes up.
            Step(cmd.verb == "hold" ? FramesFor(n[2]) : 1);
            Pointer(p, false);
            Step(1);
        } else if (cmd.verb == "drag") {
            const Vec2 a = at(n[0], n[1]);
            const Vec2 b = at(n[2], n[3]);
            const std::int64_t count = FramesFor(n[4]);
            Pointer(a, true);
            Step(1);
            // Half a second makes 30 moves, the last exactly on the end point since i / count is
            // then 1. With the press and the release a frame each, the drag takes 32 frames.
            for (std::int64_t i = 1; i <= count; ++i) {
                Pointer(a + (b - a) * (static_cast<float>(i) / static_cast<float>(count)), true);
                Step(1);
            }
            Pointer(b, false);
            Step(1);
        } else if (cmd.verb == "key") {
            auto key = KeyNamed(cmd.args[0]);
            if (!key) return "client key: unknown key \"" + cmd.args[0] + "\"";
            // The key goes down before the frames are stepped and comes up after them, so it is
            // held for all of them; the last step lets the game see the release.
            session_.router->QueueKey(*key, true);
            Deliver();
            Step(FramesFor(n[0]));
            session_.router->QueueKey(*key, false);
            Deliver();
            Step(1);
        } else if (cmd.verb == "screenshot") {
            // Naming the picture first makes the one step below a drawn one, so the file is
            // written, or the error set, by the time Step returns.
            frames_.pendingShot = cmd.args[0];
            Step(1);
            if (!frames_.shotError.empty()) return "client screenshot: " + frames_.shotError;
            std::cout << "vaultkeeper: wrote " << cmd.args[0] << '\n';
        }
        // Asked after every command, so one that did its work still fails the script if the game
        // asked to quit meanwhile.
        if (host_.quitRequested()) return std::string("the game asked to quit");
        return std::nullopt;
    }

  private:
    void Pointer(Vec2 p, bool down) {
        // While the sponsor break covers the screen a press is the break's, as in play.
        if (session_.view->sponsorShowing() ||
            (session_.view->sponsor && session_.view->sponsor->IsShowing())) {
            if (down) session_.view->PressDuringBreak(p.x, p.y);
            // A press held when the break came up is forgotten, so its later release is not sent
            // to the game.
            pressHeld_ = false;
            return;
        }
        // A press that went to the break never reached the game, so if the break has gone by the
        // time of the release, that release is dropped too.
        if (!down && !pressHeld_) return;
        pressHeld_ = down;
        session_.router->QueuePointer(Input::kMousePointer, p, down);
        Deliver();
    }
    // Events made between frames reach the game before the next one.
    void Deliver() { session_.router->Apply(host_.scene()); }
    // Every frame stepped here also passes through ScriptFrames::After, which draws it and polls
    // the window.
    void Step(std::int64_t frames) { host_.Frames(frames); }

    ClientSession& session_;
    SimHost& host_;
    ScriptFrames& frames_;
    bool pressHeld_ = false;  // a press reached the game and waits for its release
};

}  // namespace

// Checks the script, plays its parts, runs the closing frames with their screenshot, then measures
// if asked. Each stage runs only when the ones before it passed. The result is a scenario exit
// code: malformed for a script that cannot be read or parsed, failed or passed for one that ran.
int RunScript(ClientSession& session) {
    const AppOptions& o = session.options;
    std::ifstream in(o.script, std::ios::binary);
    if (!in) {
        std::cerr << "vaultkeeper: cannot read " << o.script << '\n';
        return kScenarioMalformed;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto script = SplitClientScript(text, error);
    if (!script) {
        std::cerr << o.script << ":" << error << '\n';
        return kScenarioMalformed;
    }
    std::vector<ScenarioCommand> checked;
    // The whole scenario is parsed before a game exists, so a mistake on the last line is reported
    // without playing the rest. The parsed commands serve this check alone; the loop below gives
    // the runner each part's text.
    if (auto bad = ParseScenario(script->wholeScenario, {}, checked)) {
        std::cerr << o.script << ":" << bad->line << ": " << bad->message << '\n';
        return kScenarioMalformed;
    }

    // These and the frames object are declared before the host that uses them, so they outlive it.
    MemoryStore store;
    ScriptedVideoService video;
    MemoryAnalytics analytics;
    ScriptFrames frames(session);
    frames.drawEvery = o.drawEvery;
    SimHost::Options hostOptions;
    // A fixed default seed gives runs without one the same starting point, unlike play, which
    // takes the clock.
    hostOptions.seed = o.seed.value_or(1);
    hostOptions.echo = &std::cerr;
    hostOptions.echoLevel = LogLevel::Warning;
    hostOptions.afterFrame = [&frames](Scene& scene, std::int64_t) { return frames.After(scene); };
    SimHost host(store, analytics, video, GameScenes(session.contentRoot), hostOptions);
    frames.host = &host;
    if (std::string why; !session.view->MakeBankPictures(session.contentRoot, why))
        std::cerr << "vaultkeeper: the loading pictures were not made: " << why << '\n';
    session.window->onInspectorKey = [&] {
        session.view->inspectorOpen = !session.view->inspectorOpen;
    };
    // A script's `video break N` shows the sponsor break in the window as play does.
    session.view->sponsor = &video;
    // The runner and the client commands share one host, so a click lands in the game the scenario
    // text has started.
    ScenarioRunner runner(host, video, analytics);
    ScriptRun client(session, host, frames);

    int commands = 0;
    int expectations = 0;
    int code = kScenarioPassed;
    // Each part is scenario text followed by at most one client command. The first failure ends
    // the loop, and failures break out rather than return so that Detach below still runs.
    for (const ClientScriptPart& part : script->parts) {
        const ScenarioOutcome outcome = runner.Run(part.scenarioText, o.script);
        commands += outcome.commands;
        expectations += outcome.expectations;
        if (outcome.exitCode != kScenarioPassed) {
            std::cerr << outcome.message << '\n';
            code = outcome.exitCode;
            break;
        }
        if (!part.then) continue;
        if (auto failure = client.Run(*part.then)) {
            std::cerr << o.script << ":" << part.then->line << ": " << *failure << '\n';
            code = kScenarioFailed;
            break;
        }
        ++commands;
    }
    // A script that never started a scene still gets the main one, so the closing frames have
    // something to draw.
    if (code == kScenarioPassed && !host.scene()) {
        if (!host.Start("MainScene", error)) {
            std::cerr << "vaultkeeper: " << error << '\n';
            code = kScenarioFailed;
        }
    }
    if (code == kScenarioPassed && host.scene()) {
        // The path is set just before the last frame: with 60 frames, 59 pass first and the
        // picture shows the 60th.
        host.Frames(o.frames - 1);
        frames.pendingShot = o.screenshot;
        host.Frames(1);
        if (!frames.shotError.empty()) {
            std::cerr << "vaultkeeper: " << frames.shotError << '\n';
            code = kScenarioFailed;
        }
    }
    if (code == kScenarioPassed && o.benchFrames > 0 && host.scene()) {
        // What the script left on screen, measured as the bench measures the full bank:
        // every frame drawn.
        frames.drawEvery = 1;
        host.Frames(std::min(o.benchFrames, 30));  // warm the driver's caches
        session.view->stats.SetKeep(static_cast<std::size_t>(o.benchFrames));
        // Cleared after the warm-up, as the clock is started after it, so neither includes those
        // first frames.
        session.view->hudCost.Clear();
        const BenchClock clock;
        host.Frames(o.benchFrames);
        const InspectorFacts& f = session.view->facts();
        std::cout << "vaultkeeper bench: " << session.view->stats.Summary() << '\n'
                  << "vaultkeeper bench: " << session.view->hudCost.Summary() << '\n'
                  << "vaultkeeper bench: " << clock.Report(o.benchFrames) << '\n'
                  << "vaultkeeper bench: " << CountAgents(*host.scene()) << " agents, " << f.looks
                  << " looks, " << f.characters << " characters, " << f.instances << " instances, "
                  << f.drawCalls << " draw calls, " << f.widgets << " widgets\n";
    }
    if (code == kScenarioPassed) {
        std::cout << "vaultkeeper: script passed: " << commands << " commands, " << expectations
                  << " expectations";
        if (!o.screenshot.empty()) std::cout << "; wrote " << o.screenshot;
        std::cout << "\nvaultkeeper: frames " << session.view->stats.Summary() << '\n';
    }
    // Reached after failures as well. The view still points at the local video service and the
    // audio output at the host's engine, so both ties are cut before those objects go.
    session.Detach();
    return code;
}

// Fills a bank without drawing it, then draws and times it. Returns 1 when the scene does not
// start, otherwise 0.
int RunBench(ClientSession& session) {
    constexpr int kCrowd = 30;
    constexpr int kSpotsPerQueue = 8;
    constexpr int kTopUpEvery = 30;  // frames
    const AppOptions& o = session.options;
    // A bank well into the game: onboarding done, every desk bought and open, money to spare.
    MemoryStore store;
    for (const char* key :
         {"StartAmount", "FirstTime", "Ticket", "BankOpen", "TAP", "Unlock_W", "Unlock_L",
          "Unlock_LR", "Unlock_B", "actionBTNonboard", "Joystick_onboard"}) {
        store.StoreInt(key, 1);
    }
    store.StoreInt("num", 21);
    store.StoreInt("CurrentLevel", 10);
    store.StoreInt("VaultMoney", 100000);
    store.StoreFloat("TotalMoney", 100000.0f);
    LocalSponsorService video(1.0f, 0.0f);
    MemoryAnalytics analytics;
    // Off while the bank fills, so the callback returns at once: those frames cost no drawing and
    // the session is not attached yet.
    bool drawing = false;
    double lastEnd = 0.0;
    // The callback needs the host, but the host is built from options that contain the callback,
    // so the pointer is filled in afterwards.
    SimHost* hostPtr = nullptr;
    SimHost::Options hostOptions;
    hostOptions.seed = o.seed.value_or(1);
    hostOptions.recordLog = false;
    // Counts the warm-up frames too. With a top-up every 30 frames, the crowd is refilled twice a
    // second of game time.
    std::int64_t drawn = 0;
    hostOptions.afterFrame = [&](Scene& scene, std::int64_t) {
        if (!drawing) return true;
        // The crowd stays at its size while the frames are timed.
        if (++drawn % kTopUpEvery == 0) TopUpCustomers(scene, kCrowd);
        // Runs from the end of the last event poll, so it covers the game step and any customers
        // spawned just above.
        const double updateMs = NowMs() - lastEnd;
        if (!session.engine) session.Attach(hostPtr->engine());
        session.Present(scene, kFrame, updateMs, true);
        // Polled so the window can be closed, but not applied to the game, so keys and mouse leave
        // the measured crowd alone.
        session.window->PollEvents();
        lastEnd = NowMs();
        return !session.window->ShouldClose();
    };
    SimHost host(store, analytics, video, GameScenes(session.contentRoot), hostOptions);
    hostPtr = &host;
    std::string error;
    if (!host.Start("MainScene", error)) {
        std::cerr << "vaultkeeper: " << error << '\n';
        return 1;
    }
    // Fill the bank: 30 customers in queues long enough to hold them, as bench_customers does.
    host.Frames(180);  // past the start-up routines
    // The queues grow before the first top-up, so the crowd finds its spots and capacity in place.
    LengthenQueues(*host.scene(), kSpotsPerQueue);
    std::int64_t warm = 180;
    for (int i = 0; i < 20; ++i) {
        TopUpCustomers(*host.scene(), kCrowd);
        // Adds the frames the host reports. Twenty full rounds make 180 + 1200 = 1380 frames,
        // printed as 23 s.
        warm += host.Frames(60);
    }
    const int agents = CountAgents(*host.scene());
    std::cout << "vaultkeeper bench: " << TopUpCustomers(*host.scene(), kCrowd) << " customers ("
              << agents << " agents) after " << warm / 60 << " s of game time; drawing "
              << o.benchFrames << " frames at " << session.window->framebufferWidth() << "x"
              << session.window->framebufferHeight() << " on " << session.window->renderer()
              << '\n';
    drawing = true;
    // Started here so the first drawn frame's update time does not reach back to zero.
    lastEnd = NowMs();
    session.view->stats.Clear();
    host.Frames(std::min(o.benchFrames, 30));  // warm the driver's caches
    session.view->stats.SetKeep(static_cast<std::size_t>(o.benchFrames));
    session.view->hudCost.Clear();
    const BenchClock clock;
    host.Frames(o.benchFrames);
    const InspectorFacts& f = session.view->facts();
    std::cout << "vaultkeeper bench: " << session.view->stats.Summary() << '\n'
              << "vaultkeeper bench: " << session.view->hudCost.Summary() << '\n'
              << "vaultkeeper bench: " << clock.Report(o.benchFrames) << '\n'
              << "vaultkeeper bench: " << CountAgents(*host.scene()) << " agents, " << f.looks
              << " looks, " << f.characters << " characters, " << f.instances << " instances, "
              << f.drawCalls << " draw calls, " << f.widgets << " widgets\n";
    // The host and video service are locals of this function, so the session lets go of them
    // before they are destroyed.
    session.Detach();
    return 0;
}

}  // namespace vk
