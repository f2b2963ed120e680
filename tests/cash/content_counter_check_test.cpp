// Broken counter entries stop the bank from loading, naming the file and the JSON path.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "cash/counter_content_check.h"
#include "platform/base/json.h"
#include "platform/content/content_error.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "scene/scene_catalog.h"
#include "sim/lib/sim_host.h"
#include "support/temp_dir.h"
#include "support/test_game.h"

namespace vk {
namespace {

// A counter object as a scene file writes it, with a full set of its own keys.
Json CounterObject(const std::string& name, const std::string& department) {
    // The five saved keys are built from the name, so Till gets TillMoney, TillLimit and so on,
    // and two counters with different names share none. Fields not listed here, such as
    // MaxMoneyLimit and Increase_Value, are left to their defaults.
    return Json{
        {"name", name},
        {"components", Json::array({Json{{"type", "Counter"},
                                         {"fields", Json{{"Department", department},
                                                         {"MoneyLimit", 1000},
                                                         {"SavedMoneyKey", name + "Money"},
                                                         {"SavedMoneyLimitKey", name + "Limit"},
                                                         {"LockKey", name + "Lock"},
                                                         {"LimirPriceKey", name + "Price"},
                                                         {"Hiredkey", name + "Hired"}}}}})}};
}

// Returns a reference into `scene`, so assigning or erasing through it edits the scene itself. It
// reaches top-level objects only and expects the Counter to be their first component.
Json& Fields(Json& scene, std::size_t object) {
    return scene["objects"][object]["components"][0]["fields"];
}

// A till and a vault that load.
Json GoodScene() {
    // The order matters: Till is object 0 and Safe is object 1, and the paths expected in the
    // table below count on it.
    return Json{{"objects", Json::array({CounterObject("Till", "Deposit"),
                                         CounterObject("Safe", "BankVault")})}};
}

// One way to spoil the good scene. Each case edits a newly made copy, so cases cannot affect one
// another.
struct BrokenCase {
    const char* name;
    std::function<void(Json& scene)> breakIt;
    // Compared in full, unlike `problem`, which only has to occur somewhere in the message.
    const char* path;     // where the error points
    const char* problem;  // part of what it says
};

// The expected paths follow one rule. When the faulty value is written in the file, the path ends
// at that field; when it is missing or comes from a default, there is no field to point at and the
// path stops at the `fields` object. MaximumBelowLimit and DefaultMaximumBelowLimit show the two
// sides.
const BrokenCase kBroken[] = {
    {"UnknownDepartment", [](Json& s) { Fields(s, 0)["Department"] = "Savings"; },
     "/objects/0/components/0/fields/Department", "\"Savings\" is not a Countertype"},
    {"NegativeLimit", [](Json& s) { Fields(s, 0)["MoneyLimit"] = -5; },
     "/objects/0/components/0/fields/MoneyLimit", "MoneyLimit must be at least 1, got -5"},
    {"ZeroRaise", [](Json& s) { Fields(s, 1)["Increase_Value"] = 0; },
     "/objects/1/components/0/fields/Increase_Value", "Increase_Value must be at least 1"},
    {"NegativePrice", [](Json& s) { Fields(s, 0)["CounterPrize"] = -1; },
     "/objects/0/components/0/fields/CounterPrize", "CounterPrize must be at least 0"},
    {"NegativeHireLevel", [](Json& s) { Fields(s, 0)["HireAtLevel"] = -2; },
     "/objects/0/components/0/fields/HireAtLevel", "HireAtLevel must be at least 0"},
    {"MaximumBelowLimit",
     [](Json& s) {
         // Both values are written out, so the error can point at the maximum: 3000 is below 5000.
         // The next case raises only the limit, to 25000, and runs into the default maximum of
         // 20000.
         Fields(s, 0)["MoneyLimit"] = 5000;
         Fields(s, 0)["MaxMoneyLimit"] = 3000;
     },
     "/objects/0/components/0/fields/MaxMoneyLimit",
     "MaxMoneyLimit (3000) is below MoneyLimit (5000)"},
    {"DefaultMaximumBelowLimit", [](Json& s) { Fields(s, 0)["MoneyLimit"] = 25000; },
     "/objects/0/components/0/fields", "MaxMoneyLimit (20000) is below MoneyLimit (25000)"},
    {"UnlimitedBelowMaximum", [](Json& s) { Fields(s, 0)["Dummy_unlimited_amount"] = 15000; },
     "/objects/0/components/0/fields/Dummy_unlimited_amount",
     "Dummy_unlimited_amount (15000) is below MaxMoneyLimit (20000)"},
    {"TimerThatNeverRuns", [](Json& s) { Fields(s, 0)["RewardTime"] = 0; },
     "/objects/0/components/0/fields/RewardTime", "RewardTime must be above 0"},
    {"NoDepartment", [](Json& s) { Fields(s, 0).erase("Department"); },
     "/objects/0/components/0/fields", "give the Department"},
    {"KeyOfAnotherCounter", [](Json& s) { Fields(s, 1)["LockKey"] = "TillMoney"; },
     "/objects/1/components/0/fields/LockKey",
     "saved key \"TillMoney\" is also the SavedMoneyKey of Till (scenes/MainScene.json at "
     "/objects/0/components/0/fields/SavedMoneyKey)"},
    {"KeyTwiceInOneCounter", [](Json& s) { Fields(s, 0)["Hiredkey"] = "TillLimit"; },
     "/objects/0/components/0/fields/Hiredkey", "is also the SavedMoneyLimitKey of Till"},
    {"EmptyKey", [](Json& s) { Fields(s, 1)["LimirPriceKey"] = ""; },
     "/objects/1/components/0/fields/LimirPriceKey", "LimirPriceKey must name a saved key"},
    {"DefaultKeyTwice",
     [](Json& s) {
         // With the key gone from both counters, each falls back on the default SavedMoney. The
         // second one met is reported, at its `fields` object because the key is not in the file.
         Fields(s, 0).erase("SavedMoneyKey");
         Fields(s, 1).erase("SavedMoneyKey");
     },
     "/objects/1/components/0/fields",
     "saved key \"SavedMoney\" is also the SavedMoneyKey of Till"},
    {"SecondVault",
     [](Json& s) {
         // The extra vault hangs under Till, and the error calls it the first and blames Safe.
         // Children are therefore checked before the next top-level object.
         Json extra = CounterObject("Strongroom", "BankVault");
         s["objects"][0]["children"] = Json::array({extra});
     },
     "/objects/1/components/0/fields/Department",
     "a second BankVault counter; the first is Strongroom"},
    {"CounterInATemplate",
     [](Json& s) {
         // The counter in the template is sound in itself and shares no key with the others, so
         // what is refused is its being in a template.
         s["templates"] = Json{{"Desk", CounterObject("Desk", "Deposit")}};
     },
     "/templates/Desk/components/0", "template \"Desk\" holds a Counter"},
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name instead
// of as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// Writes a scene file under `root`, making its folders.
void WriteScene(const TempDir& root, const std::string& file, const Json& scene) {
    // Opening a file for writing does not make its folders, and the scenes go into nested ones
    // such as scenes/bank.
    std::filesystem::create_directories((root / file).parent_path());
    WriteTextFile(root / file, scene.dump(2));
}

class BrokenCounter : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCounter, StopsLoadingWithTheFileAndThePath) {
    TempDir root;
    Json scene = GoodScene();
    GetParam().breakIt(scene);
    WriteScene(root, "scenes/MainScene.json", scene);
    // Only a ContentError counts as the right refusal. Loading without one reaches FAIL, and an
    // exception of another type is left for GoogleTest to report as a failure.
    try {
        CheckCounterContent(root.path(), "scenes/MainScene.json");
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "scenes/MainScene.json");
        EXPECT_EQ(e.jsonPath(), GetParam().path);
        EXPECT_NE(e.problem().find(GetParam().problem), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, BrokenCounter, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& p) {
                             // Becomes part of the test's name, so each case name has to be unique
                             // and made of letters, digits or underscores, without spaces.
                             return std::string(p.param.name);
                         });

TEST(CounterContentCheck, PassesSoundCountersAndTheBanksOwn) {
    TempDir root;
    WriteScene(root, "scenes/MainScene.json", GoodScene());
    EXPECT_NO_THROW(CheckCounterContent(root.path(), "scenes/MainScene.json"));
    RegisterGameTypes();  // the bank names every kind of the game
    EXPECT_NO_THROW(CheckCounterContent(TestContentRoot(), "scenes/MainScene.json"));
}

// The clash here spans two files: Till comes from an included file and Safe from the main scene.
TEST(CounterContentCheck, FindsADuplicateAcrossIncludedFiles) {
    TempDir root;
    Json desks{{"objects", Json::array({CounterObject("Till", "Deposit")})}};
    WriteScene(root, "scenes/bank/desks.json", desks);
    Json vault = CounterObject("Safe", "BankVault");
    // Only this key is changed to one of Till's; the other four still begin with Safe, so there is
    // a single clash to find.
    vault["components"][0]["fields"]["Hiredkey"] = "TillHired";
    Json main{{"include", Json::array({"scenes/bank/desks.json"})},
              {"objects", Json::array({vault})}};
    WriteScene(root, "scenes/MainScene.json", main);
    try {
        CheckCounterContent(root.path(), "scenes/MainScene.json");
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        // The counter in the including file is blamed and the included one is named as the earlier
        // user. Both object paths start at /objects/0, so the file name is what tells them apart.
        EXPECT_EQ(e.file(), "scenes/MainScene.json");
        EXPECT_EQ(e.jsonPath(), "/objects/0/components/0/fields/Hiredkey");
        EXPECT_NE(
            e.problem().find(
                "of Till (scenes/bank/desks.json at /objects/0/components/0/fields/Hiredkey)"),
            std::string::npos)
            << e.what();
    }
}

TEST(CounterContentCheck, TheGamesSceneBuilderRefusesABrokenCounterBeforeMakingAnything) {
    TempDir root;
    Json scene = GoodScene();
    Fields(scene, 1)["MoneyLimit"] = -100;
    WriteScene(root, "scenes/MainScene.json", scene);
    MemoryStore store;
    MemoryAnalytics analytics;
    ScriptedVideoService video;
    // Goes through the scene builder the game uses instead of calling the check directly, which
    // shows that the check is wired into loading.
    SimHost host(store, analytics, video, GameScenes(root.path()), SimHost::Options{});
    std::string error;
    try {
        // The refusal has to leave Start as an exception; a return of any kind, even with `error`
        // filled in, reaches FAIL.
        host.Start("MainScene", error);
        FAIL() << "the bank loaded with a negative limit";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.jsonPath(), "/objects/1/components/0/fields/MoneyLimit");
    }
}

}  // namespace
}  // namespace vk
