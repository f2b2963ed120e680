// How TARGET, OBJECT and FIELD tokens find things in a scene, and what a failed lookup says.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "sim/case_label.h"
#include "sim/lib/button_actions.h"
#include "sim/lib/scenario_resolve.h"
#include "sim/tiny_scene.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Checks every token form against one small scene: a table of tokens drives the target lookup, and
// single tests carry its result on to objects, fields and buttons. Tiny gives the options for each
// game here, so the expected paths, kinds and values all belong to that scene. A failed lookup
// comes back empty (null for an object or button) with its reason in the error string passed in,
// which is why the asserts on success print that string. A field lookup needs a target first, then
// walks on from it.
TestGame::Options Tiny() {
    TestGame::Options o;
    o.scenes = TinyScenes();
    o.scene = "Tiny";
    return o;
}

// A row uses one half only: with error null, object and component are compared; with error set,
// both are null and must not be read.
struct TargetCase {
    const char* token;
    const char* object;     // the object's path when it resolves
    const char* component;  // its component's kind, or "" for an object
    const char* error;      // else: the error says this
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a row
// would show as raw bytes.
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << CaseLabel(c.token);
}

class ScenarioTargetLookup : public ::testing::TestWithParam<TargetCase> {
  protected:
    // GoogleTest builds a new fixture for each row, so no row sees a game another row has used.
    TestGame game_{Tiny()};
};

TEST_P(ScenarioTargetLookup, FindsTheThingOrSaysWhy) {
    const TargetCase& c = GetParam();
    std::string error;
    const auto target = ResolveScenarioTarget(game_.scene(), c.token, error);
    // Returns before the success checks, because object and component are null pointers in these
    // rows.
    if (c.error) {
        // Dereferencing target in the message works because the message is built only when the
        // assertion fails, that is, when target is set.
        ASSERT_FALSE(target) << c.token << " resolved to " << target->object->Path();
        EXPECT_EQ(error, c.error);
        return;
    }
    ASSERT_TRUE(target) << error;
    EXPECT_EQ(target->object->Path(), c.object);
    // A target without a component reads as "", so such a row also proves the token stopped at an
    // object: SimProbe.door gives Bank/Lobby and "", SimProbe.vault gives Bank/Desk and SimVault.
    EXPECT_EQ(target->component ? target->component->Type().name : std::string(), c.component);
}

// SimProbe.vault.tray takes two steps: the vault field leads to the SimVault on Bank/Desk, whose
// tray field leads to Bank/Desk/Tray. Lamp.v2 shows that a dot can belong to an object's name.
// Messages are compared whole, so a field added to SimProbe changes the expected list in the
// SimProbe.nothing row.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ScenarioTargetLookup,
    ::testing::Values(
        TargetCase{"SimProbe", "Bank", "SimProbe", nullptr},
        TargetCase{"SimProbe.door", "Bank/Lobby", "", nullptr},
        TargetCase{"SimProbe.vault", "Bank/Desk", "SimVault", nullptr},
        TargetCase{"SimProbe.vault.tray", "Bank/Desk/Tray", "", nullptr},
        TargetCase{"SimProbe.leave", "Hud/Leave", "Button", nullptr},
        TargetCase{"Annex/Desk:SimVault", "Annex/Desk", "SimVault", nullptr},
        TargetCase{"Bank/Desk:SimVault.tray", "Bank/Desk/Tray", "", nullptr},
        TargetCase{"Bank/Desk", "Bank/Desk", "", nullptr},
        TargetCase{"Tray", "Bank/Desk/Tray", "", nullptr},
        TargetCase{"Shop/Buy", "Shop/Buy", "", nullptr},  // inactive objects are found too
        TargetCase{"Lamp.v2", "Lamp.v2", "", nullptr},
        TargetCase{"Desk", nullptr, nullptr,
                   "\"Desk\" is ambiguous: 2 objects match (e.g. Bank/Desk and Annex/Desk); give a "
                   "longer path"},
        TargetCase{
            "SimVault", nullptr, nullptr,
            "SimVault is ambiguous: 2 in the scene (Bank/Desk, Annex/Desk); write PATH:SimVault"},
        TargetCase{"Vaultt", nullptr, nullptr, "no object named \"Vaultt\""},
        TargetCase{"Bank/Nope", nullptr, nullptr, "no object named \"Bank/Nope\""},
        TargetCase{
            "SimWallet", nullptr, nullptr,
            "no object named \"SimWallet\"; and there is no SimWallet component in the scene"},
        TargetCase{"Bank:Nope", nullptr, nullptr, "\"Nope\" is not a component kind"},
        TargetCase{"Bank/Lobby:SimVault", nullptr, nullptr, "no SimVault component on Bank/Lobby"},
        TargetCase{"Bank:", nullptr, nullptr, "\"Bank:\" is not PATH:KIND or PATH:KIND.FIELD"},
        TargetCase{"SimProbe.missing", nullptr, nullptr, "SimProbe.missing is null"},
        TargetCase{"SimProbe.count", nullptr, nullptr,
                   "SimProbe.count holds int values, not an object or component"},
        TargetCase{"SimProbe.nothing", nullptr, nullptr,
                   "SimProbe has no field \"nothing\" (its fields: count, speed, held, label, "
                   "spot, mood, door, "
                   "missing, vault, leave, greeting, rewards, refusals, twice)"},
        TargetCase{"SimProbe.door.gold", nullptr, nullptr,
                   "no component on SimProbe.door has a field \"gold\""},
        TargetCase{"SimProbe..door", nullptr, nullptr,
                   "\"SimProbe..door\" has an empty field name"}));

TEST(ScenarioObjects, ATargetStandsForTheObjectItSitsOn) {
    TestGame game(Tiny());
    std::string error;
    GameObject* viaKind = ResolveScenarioObject(game.scene(), "SimProbe", error);
    GameObject* viaPath = ResolveScenarioObject(game.scene(), "Bank", error);
    // Without this check two failed lookups would compare equal as null and pass.
    ASSERT_NE(viaKind, nullptr) << error;
    EXPECT_EQ(viaKind, viaPath);
    EXPECT_EQ(ResolveScenarioObject(game.scene(), "SimProbe.door", error),
              game.Object("Bank/Lobby"));
}

TEST(ScenarioFields, DottedFieldsFollowReferencesToTheOwner) {
    TestGame game(Tiny());
    std::string error;
    auto probe = ResolveScenarioTarget(game.scene(), "SimProbe", error);
    ASSERT_TRUE(probe) << error;

    // The walk starts at SimProbe on Bank, follows vault to the component on Bank/Desk and reads
    // gold there, so the owner is the last component reached, not the first.
    auto gold = ResolveScenarioField(*probe, "vault.gold", error);
    ASSERT_TRUE(gold) << error;
    EXPECT_EQ(gold->description, "SimProbe.vault.gold");
    EXPECT_EQ(gold->owner->gameObject().Path(), "Bank/Desk");
    EXPECT_EQ(*gold->field->get(*gold->owner).Get<int>(), 10);

    // An object (not a component) ends the walk: its one component with the field answers.
    auto viaObject = ResolveScenarioTarget(game.scene(), "Annex/Desk", error);
    ASSERT_TRUE(viaObject) << error;
    auto annexGold = ResolveScenarioField(*viaObject, "gold", error);
    ASSERT_TRUE(annexGold) << error;
    // The other desk's vault holds 10, so 99 also shows which of the two was read.
    EXPECT_EQ(*annexGold->field->get(*annexGold->owner).Get<int>(), 99);

    // The message names SimProbe.vault, the part that did resolve, and lists the fields found
    // there rather than SimProbe's own.
    EXPECT_FALSE(ResolveScenarioField(*probe, "vault.silver", error));
    EXPECT_EQ(error, "SimProbe.vault has no field \"silver\" (its fields: gold, tray)");
}

TEST(ScenarioButtonLookup, NamesTheButtonByObjectOrByReference) {
    TestGame game(Tiny());
    std::string error;
    Button* byPath = ResolveButton(game.scene(), "Hud/Leave", error);
    ASSERT_NE(byPath, nullptr) << error;
    EXPECT_EQ(ResolveButton(game.scene(), "SimProbe.leave", error), byPath);
    // Bank does resolve as an object, so this failure is about the absent Button and has its own
    // message.
    EXPECT_EQ(ResolveButton(game.scene(), "Bank", error), nullptr);
    EXPECT_EQ(error, "Bank has no Button");
}

}  // namespace
}  // namespace vk
