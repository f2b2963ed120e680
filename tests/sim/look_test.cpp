// `look PATH` turns the player's look ray onto an object: the game finds it there from the
// next frame on.

#include <gtest/gtest.h>

#include <string>

#include "customers/interactable_raycast.h"
#include "platform/core/scene.h"
#include "platform/engine/scene_manager.h"
#include "sim/case_label.h"
#include "sim/tiny_scene.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Notes what the look ray held when the frame's updates ran.
class LookWitness : public Component {
    VK_COMPONENT(LookWitness)
  public:
    std::string seen;
    int updates = 0;
    void Update() override {
        auto* ray = GetComponent<interactableRaycast>();
        // Kept as a path, so a script can compare it as text; empty when there is no ray or the
        // ray holds nothing.
        seen = ray && ray->currentItem ? ray->currentItem->Path() : "";
        ++updates;
    }
    // Reflected so that scripts can read it with expect field. The update counter is read directly
    // by the C++ test and needs no entry.
    static void Reflect(TypeBuilder<LookWitness>& t) { t.field("seen", &LookWitness::seen); }
};

// "Looking": Player (interactableRaycast, LookWitness), Bank/Desk/CashTray, Bank/Lobby.
// "TwoRays": two objects with a look ray each.
void BuildLooking(Scene& scene) {
    TypeOf<interactableRaycast>();
    TypeOf<LookWitness>();
    GameObject& player = scene.CreateObject("Player");
    player.AddComponent<interactableRaycast>();
    // Has to sit on the same object as the ray, because Update finds the ray through GetComponent.
    player.AddComponent<LookWitness>();
    GameObject& bank = scene.CreateObject("Bank");
    GameObject& desk = scene.CreateObject("Desk", &bank.transform());
    scene.CreateObject("CashTray", &desk.transform());
    scene.CreateObject("Lobby", &bank.transform());
    // Awakened only after the whole tree below the bank has been created.
    scene.Awaken(player);
    scene.Awaken(bank);
}

void BuildTwoRays(Scene& scene) {
    TypeOf<interactableRaycast>();
    for (const char* name : {"Player", "Mirror"}) {
        GameObject& o = scene.CreateObject(name);
        o.AddComponent<interactableRaycast>();
        scene.Awaken(o);
    }
}

TestGame::Options Scenes(const char* start) {
    TestGame::Options o;
    // Registers the Tiny scenes as well, so one set of options serves every test and start alone
    // picks the scene that loads.
    o.scenes = [](SceneManager& scenes) {
        TinyScenes()(scenes);
        scenes.Register("Looking", BuildLooking);
        scenes.Register("TwoRays", BuildTwoRays);
    };
    o.scene = start;
    return o;
}

// Runs on the caller's game, so what one script leaves behind, such as a look, is still there for
// the next call.
void ExpectRuns(TestGame& game, const char* script) {
    const ScenarioOutcome outcome = game.RunScenario(script);
    EXPECT_EQ(outcome.exitCode, kScenarioPassed) << outcome.message;
}

TEST(ScenarioLook, HoldsTheObjectInTheLookRayFromTheNextFrameOn) {
    TestGame game(Scenes("Looking"));
    auto& witness = *game.scene().FindObjectOfType<LookWitness>(true);
    // Taken as a baseline instead of 0, since updates may already have run while the game was set
    // up.
    const int updates = witness.updates;

    ExpectRuns(game,
               "look Bank/Desk/CashTray\n"
               "expect field Player:interactableRaycast currentItem Bank/Desk/CashTray\n");
    EXPECT_EQ(witness.updates, updates) << "a look runs no frame of its own";
    // The look ray held the tray at once, but the witness sees it only when a frame runs its
    // Update. The 30 frames after that show that the look stays in place, and the last script that
    // a new look replaces it, with the short name Lobby resolved to Bank/Lobby.
    ExpectRuns(game, "frames 1\nexpect field LookWitness seen Bank/Desk/CashTray\n");
    ExpectRuns(game, "frames 30\nexpect field LookWitness seen Bank/Desk/CashTray\n");
    ExpectRuns(game, "look Lobby\nframes 1\nexpect field LookWitness seen Bank/Lobby\n");
}

struct LookFailure {
    const char* scene;
    const char* script;
    const char* message;
};

// Prints the scene too, because the outcome of a look depends on how many rays the scene has.
void PrintTo(const LookFailure& c, std::ostream* os) {
    *os << c.scene << ": " << CaseLabel(c.script);
}

class ScenarioLookFails : public ::testing::TestWithParam<LookFailure> {};

TEST_P(ScenarioLookFails, StopsWithExitOneAndSaysWhy) {
    TypeOf<interactableRaycast>();
    TestGame game(Scenes(GetParam().scene));
    const ScenarioOutcome outcome = game.RunScenario(GetParam().script, "p.vks");
    EXPECT_EQ(outcome.exitCode, kScenarioFailed);
    EXPECT_EQ(outcome.message, GetParam().message);
}

// No ray, two rays, and one ray without the named object. Bank/Desk and Mirror do exist in their
// scenes, so in the first two cases only the number of rays can be the reason for stopping.
INSTANTIATE_TEST_SUITE_P(
    Look, ScenarioLookFails,
    ::testing::Values(
        LookFailure{"Tiny", "look Bank/Desk",
                    "p.vks:1: look Bank/Desk: look needs the player's look ray "
                    "(interactableRaycast), and this scene has none"},
        LookFailure{"TwoRays", "look Mirror",
                    "p.vks:1: look Mirror: look needs one look ray (interactableRaycast), and "
                    "this scene has 2"},
        LookFailure{"Looking", "look Bank/Vault",
                    "p.vks:1: look Bank/Vault: no object named \"Bank/Vault\""}));

}  // namespace
}  // namespace vk
