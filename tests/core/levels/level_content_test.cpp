/*
 * Checks the content the level system is built from. CheckLevelContent is run on the game's own
 * scene and on small broken tables, each of which must be refused with a ContentError that names
 * the file, the JSON path and the problem. A last test starts the game and walks the reflected
 * fields of the level components, looking for object, component or template references that were
 * left empty.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/level_content_check.h"
#include "platform/content/content_error.h"
#include "platform/content/content_file.h"
#include "platform/core/scene.h"
#include "scene/scene_catalog.h"
#include "support/test_game.h"

namespace vk {
namespace {

// Wraps the given fields, as raw JSON, in a scene with one object holding one component. That is
// why every path expected below begins with /objects/0/components/0.
std::vector<SceneFile> OneFile(const std::string& fields) {
    RegisterGameTypes();
    const std::string text =
        R"({"objects": [{"name": "Bar", "components": [{"type": "LevelBarHandling", "fields": )" +
        fields + "}]}]}";
    return {SceneFile{"ui/levels.json", ParseJsonText(text, "ui/levels.json")}};
}

TEST(LevelContent, TheGamesOwnTablePasses) {
    RegisterGameTypes();
    EXPECT_NO_THROW(CheckLevelContent(TestContentRoot(), "scenes/MainScene.json"));
}

TEST(LevelContent, ABrokenTableIsRefusedWithItsPlace) {
    const struct {
        const char* name;
        const char* fields;
        const char* path;
        const char* problem;
    } cases[] = {
        {"Missing", R"({})", "/objects/0/components/0/fields",
         "LevelBarHandling of Bar: give pointsRequiredPerLevel"},
        {"NoLevel", R"({"pointsRequiredPerLevel": [0]})",
         "/objects/0/components/0/fields/pointsRequiredPerLevel",
         "pointsRequiredPerLevel needs entry 0 and at least one level"},
        {"ZeroEntry", R"({"pointsRequiredPerLevel": [0, 500, 0, 900]})",
         "/objects/0/components/0/fields/pointsRequiredPerLevel/2",
         "level 2 must need at least 1 point, got 0"},
        {"NegativeEntry", R"({"pointsRequiredPerLevel": [0, -5]})",
         "/objects/0/components/0/fields/pointsRequiredPerLevel/1",
         "level 1 must need at least 1 point, got -5"},
    };
    for (const auto& c : cases) {
        try {
            CheckLevelContent(OneFile(c.fields));
            // Reached only when the check did not throw, so a table accepted by mistake fails the
            // test.
            ADD_FAILURE() << c.name << " passed";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "ui/levels.json") << c.name;
            EXPECT_EQ(e.jsonPath(), c.path) << c.name;
            // A substring is enough here, while the file and the path must match exactly.
            EXPECT_NE(e.problem().find(c.problem), std::string::npos)
                << c.name << ": " << e.problem();
        }
    }
}

TEST(LevelContent, EntryZeroIsNotALevelAndMayBeZero) {
    // A zero is accepted at index 0 only; the ZeroEntry case above has one at index 2 and is
    // refused.
    EXPECT_NO_THROW(CheckLevelContent(OneFile(R"({"pointsRequiredPerLevel": [0, 100, 200]})")));
}

// True for an empty value or a null reference. A list counts as unset as soon as one item does, so
// a single gap is found, while an empty list passes. Values of other types are never unset.
bool Unset(const Value& v) {
    if (v.IsNone()) return true;
    if (auto* o = v.Get<GameObject*>()) return *o == nullptr;
    if (auto* c = v.Get<Component*>()) return *c == nullptr;
    if (auto* t = v.Get<const ObjectTemplate*>()) return *t == nullptr;
    if (auto* l = v.Get<ValueList>()) {
        for (const Value& item : *l)
            if (Unset(item)) return true;
    }
    return false;
}

TEST(LevelContent, TheLevelPartsOfTheBankHaveEveryReferenceWired) {
    TestGame game;
    // The level-up staging has no screen-wide indicator layer to hide in this game.
    const struct {
        const char* kind;
        // Names of the fields that may stay empty in this kind.
        std::set<std::string> allowed;
    } parts[] = {{"LevelBarHandling", {}},
                 {"LevelUp", {"indicator"}},
                 {"EmployeesManager", {}},
                 {"RotateUIImage", {}},
                 {"UpdateReward", {}}};
    for (const auto& p : parts) {
        const TypeInfo* type = TypeRegistry::Get().Find(p.kind);
        ASSERT_NE(type, nullptr) << p.kind;
        const std::vector<Component*> found = game.scene().FindComponentsOfKind(*type, true);
        // Must stop the test on failure, because front() below needs at least one element.
        ASSERT_EQ(found.size(), 1u) << "one " << p.kind << " in the bank";
        std::string unset;
        for (const FieldInfo& f : type->fields) {
            // A list is judged by the kind of its elements: a list of objects is examined, a list
            // of numbers is skipped.
            const FieldKind k = f.type.kind == FieldKind::List ? f.type.element : f.type.kind;
            if (k != FieldKind::Object && k != FieldKind::Component && k != FieldKind::Template)
                continue;
            // Names are gathered instead of failing at the first one, so a single run reports
            // every gap of the kind.
            if (!p.allowed.count(f.name) && Unset(f.get(*found.front()))) unset += " " + f.name;
        }
        EXPECT_EQ(unset, "") << p.kind << " has unset references";
    }
}

}  // namespace
}  // namespace vk
