// A staff part whose content names something that is not there (a waypoint, a spot's camera,
// a template) stops the load with the file, the JSON place and the problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "platform/content/content_error.h"
#include "platform/content/scene_loader.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "scene/scene_catalog.h"
#include "support/temp_dir.h"
#include "support/test_game.h"

namespace vk::staff_test {
namespace {

struct BrokenStaff {
    const char* name;
    std::string from;
    std::string to;
    const char* pathPart;  // a piece of the JSON path the error must name
};

TEST(StaffContent, AMissingWaypointCameraOrTemplateNamesItsPlace) {
    RegisterGameTypes();
    const BrokenStaff cases[] = {
        {"waypoint", "\"CleanerRoute/W3\"", "\"CleanerRoute/W9\"", "waypoints"},
        {"spot camera", "\"./SpotCamera\"", "\"./SpotCam\"", "Camera"},
        {"thief template", "\"template\": \"Thief\"", "\"template\": \"Theif\"", "theifTemplate"},
    };
    for (const BrokenStaff& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::copy(TestContentRoot(), dir.path(),
                              std::filesystem::copy_options::recursive);
        const auto staff = dir / "scenes/bank/staff.json";
        std::string text = ReadTextFile(staff);
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        WriteTextFile(staff, text);

        Log log;
        Clock clock;
        Services services{.log = &log, .clock = &clock};
        Scene scene{"MainScene", services};
        try {
            LoadSceneFile(scene, dir.path(), "scenes/MainScene.json");
            ADD_FAILURE() << "loaded without an error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "scenes/bank/staff.json") << e.what();
            EXPECT_NE(e.jsonPath().find(c.pathPart), std::string::npos) << e.what();
            EXPECT_FALSE(e.problem().empty()) << e.what();
        }
        scene.DestroyAll();
    }
}

}  // namespace
}  // namespace vk::staff_test
