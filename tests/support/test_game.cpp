/*
 * Drives a hosted game for tests by turning each request into a call on the host or a scenario
 * lookup. The host, the scenario runner and the direct calls share one store, video service and
 * analytics object, so steps taken either way act on the same game. Time and start requests record
 * a test failure and carry on, button actions return an assertion result, and asking for an engine
 * or scene that does not exist throws.
 */
#include "support/test_game.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/ui/text.h"
#include "sim/lib/button_actions.h"
#include "sim/lib/scenario_numbers.h"
#include "sim/lib/scenario_resolve.h"

namespace vk {
namespace {

SimHost::Options HostOptions(const TestGame::Options& o) {
    SimHost::Options h;
    h.seed = o.seed;
    return h;
}

// GameScenes is called only when the test supplied no registrar of its own.
SceneRegistrar ScenesOrGame(SceneRegistrar scenes) {
    return scenes ? std::move(scenes) : GameScenes(TestContentRoot());
}

::testing::AssertionResult Outcome(bool ok, const std::string& error) {
    return ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << error;
}

}  // namespace

std::filesystem::path TestContentRoot() {
    return std::filesystem::path(VK_SOURCE_DIR) / "content";
}

TestGame::TestGame() : TestGame(Options{}) {}

// The host takes the store, analytics and video members, which the class declares before it so
// that they are built first and destroyed last. Moving the scenes out leaves the seed and scene
// name in options intact for the later uses.
TestGame::TestGame(Options options)
    : host_(store_, analytics_, video_, ScenesOrGame(std::move(options.scenes)),
            HostOptions(options)),
      runner_(host_, video_, analytics_) {
    if (!options.scene.empty()) Start(options.scene);
}

// Without a game there is nothing to hand back; the exception ends the test with the reason.
Engine& TestGame::engine() {
    if (!host_.started()) throw std::logic_error("the test game has not started");
    return host_.engine();
}

Scene& TestGame::scene() {
    if (!host_.scene()) throw std::logic_error("the test game has no scene running");
    return *host_.scene();
}

void TestGame::Start(const std::string& name) {
    std::string error;
    if (!host_.Start(name, error)) ADD_FAILURE() << "start " << name << ": " << error;
}

void TestGame::Restart() {
    std::string error;
    if (!host_.Restart(error)) ADD_FAILURE() << "restart: " << error;
}

void TestGame::Frames(std::int64_t count) {
    // The host returns how many frames it ran, so a smaller number than requested means the game
    // stopped early.
    if (host_.Frames(count) != count)
        ADD_FAILURE() << "the game quit before " << count << " frames ran";
}

void TestGame::Wait(double seconds) {
    // The wait is checked in whole frames, since the host reports frames and not seconds.
    const std::int64_t wanted = FramesForSeconds(seconds);
    if (host_.Wait(seconds) != wanted)
        ADD_FAILURE() << "the game quit during a wait of " << seconds << " s";
}

::testing::AssertionResult TestGame::Press(std::string_view name) {
    std::string error;
    Button* b = ResolveButton(scene(), name, error);
    // A failed lookup skips the click and keeps the lookup's reason. Outcome takes error by
    // reference, so it reads the text after the click has had its chance to set it.
    return Outcome(b && ClickButton(*b, error), error);
}

::testing::AssertionResult TestGame::Down(std::string_view name) {
    std::string error;
    Button* b = ResolveButton(scene(), name, error);
    return Outcome(b && PressButtonDown(*b, error), error);
}

::testing::AssertionResult TestGame::Up(std::string_view name) {
    std::string error;
    Button* b = ResolveButton(scene(), name, error);
    return Outcome(b && ReleaseButton(*b, error), error);
}

GameObject* TestGame::Object(std::string_view path) {
    std::string error;
    GameObject* o = ResolveScenarioObject(scene(), path, error);
    if (!o) ADD_FAILURE() << error;
    return o;
}

std::string TestGame::Text(std::string_view object) {
    GameObject* o = Object(object);
    if (!o) return {};
    // The vk:: prefix is needed because the member function Text hides the component type inside
    // this class.
    const vk::Text* t = o->GetComponent<vk::Text>();
    if (!t) {
        ADD_FAILURE() << o->Path() << " has no Text";
        return {};
    }
    return t->text;
}

Value TestGame::Field(std::string_view target, std::string_view field) {
    std::string error;
    auto t = ResolveScenarioTarget(scene(), target, error);
    // The field is looked up only once the target is found, so error names the first step that
    // failed.
    auto slot = t ? ResolveScenarioField(*t, field, error) : std::nullopt;
    if (!slot) {
        ADD_FAILURE() << error;
        return {};
    }
    // The value is read through the slot's owner, which the lookup supplies along with the field.
    return slot->field->get(*slot->owner);
}

bool TestGame::Logged(std::string_view line) const {
    const auto& lines = host_.logLines();
    // The whole line must match, so part of a logged line does not count.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.text == line; });
}

ScenarioOutcome TestGame::RunScenario(std::string_view text, std::string_view fileName) {
    return runner_.Run(text, fileName);
}

}  // namespace vk
