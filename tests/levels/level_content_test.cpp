/*
 * Runs the level table check over the game's real content and over small scene files built in
 * memory. OneFile wraps a piece of JSON in a scene with a single LevelBarHandling component, and
 * the check either returns quietly or throws a ContentError. The tests hold that error to its
 * file, JSON path and wording, so a content author can find the bad entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/level_content_check.h"
#include "platform/content/content_error.h"
#include "platform/content/content_file.h"
#include "scene/scene_catalog.h"
#include "support/test_game.h"

namespace vk {
namespace {

// The text is pasted in unescaped as the value of "fields", so it must be a complete JSON object,
// braces included.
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
    // Reaching ADD_FAILURE means nothing was thrown. The index in the path is the level number: in
    // [0, 500, 0, 900] the bad zero is entry 2, so both the path and the message say 2.
    for (const auto& c : cases) {
        try {
            CheckLevelContent(OneFile(c.fields));
            ADD_FAILURE() << c.name << " passed";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "ui/levels.json") << c.name;
            EXPECT_EQ(e.jsonPath(), c.path) << c.name;
            EXPECT_NE(e.problem().find(c.problem), std::string::npos)
                << c.name << ": " << e.problem();
        }
    }
}

// Entry 0 only keeps the index equal to the level number, so the rule of at least 1 point starts
// at entry 1.
TEST(LevelContent, EntryZeroIsNotALevelAndMayBeZero) {
    EXPECT_NO_THROW(CheckLevelContent(OneFile(R"({"pointsRequiredPerLevel": [0, 100, 200]})")));
}

}  // namespace
}  // namespace vk
