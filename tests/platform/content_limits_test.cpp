// Content that is valid JSON but beyond what the game can hold: nesting deep enough to exhaust
// the stack of a recursive reader, and places outside the world.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/content/content_error.h"
#include "platform/content/content_file.h"
#include "platform/content/scene_loader.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// `levels` objects, each the only child of the one before.
std::string NestedChildren(int levels) {
    // Each level nests two deep, an object and its "children" array, inside the outer object and
    // its "objects" array. So 120 levels reach a depth of 2 + 240 = 242, and 130 reach 262.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

// The members text follows a comma, so it must hold at least one member or the JSON is invalid.
std::string OneObjectWith(const std::string& members) {
    return R"({"objects": [{"name": "Crate", "static": true, )" + members + "}]}";
}

// Declaration order matters: services holds the addresses of log and clock, and scene is built
// from services. Members are destroyed in reverse, so scene goes before what it uses.
struct LimitsTest : ::testing::Test {
    Log log;
    Clock clock;
    Services services{.log = &log, .clock = &clock};
    Scene scene{"Limits", services};
    TempDir dir;

    // The error the scene file gives, or "" when it loads.
    std::string LoadError(const std::string& text) {
        // Each call overwrites the same file but loads into the same scene, so objects from
        // earlier successful loads are still there.
        WriteTextFile(dir / "scene.json", text);
        try {
            LoadSceneFile(scene, dir.path(), "scene.json");
            return "";
        } catch (const ContentError& e) {
            return e.what();
        }
    }
};

TEST_F(LimitsTest, DeepNestingIsRefusedWithThePlaceWhereTheLimitWasReached) {
    // Object number k lies at depth 2k + 1. With a limit of 256 the loop adds 127 steps, which
    // leads to object 128 at depth 257, the first one too deep. The refused path is therefore the
    // same for 130 levels as for 200000.
    std::string deepest = "/objects/0";
    for (int i = 1; i < static_cast<int>(kMaxContentDepth) / 2; ++i) deepest += "/children/0";
    const std::string refused = "scene.json: " + deepest + ": nested deeper than " +
                                std::to_string(kMaxContentDepth) + " levels of objects and arrays";
    struct Case {
        int levels;
        bool loads;
    };
    for (const Case c : {Case{10, true}, Case{120, true}, Case{130, false}, Case{10000, false},
                         Case{200000, false}}) {
        SCOPED_TRACE(c.levels);
        const std::string error = LoadError(NestedChildren(c.levels));
        if (c.loads) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(error, refused);
        }
    }
    // Only the two accepted loads count; a refused file must not leave even its shallow objects
    // behind.
    EXPECT_EQ(scene.objects().size(), 10u + 120u);
}

TEST(ContentDepth, AnyFileNestedTooDeepIsAnErrorNotACrash) {
    // Arrays in arrays, as a mangled tuning table might hold.
    for (int depth : {256, 257, 100000}) {
        SCOPED_TRACE(depth);
        // 256 arrays sit exactly on the limit and must parse; 257 is the first depth refused.
        const std::string text = std::string(depth, '[') + std::string(depth, ']');
        if (depth <= static_cast<int>(kMaxContentDepth)) {
            EXPECT_NO_THROW(ParseJsonText(text, "tuning/deep.json"));
            continue;
        }
        try {
            ParseJsonText(text, "tuning/deep.json");
            ADD_FAILURE() << "parsed";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "tuning/deep.json");
            // The outermost array has an empty path, so the array at depth 257 is reached by 256
            // steps of two characters, 512 in all.
            EXPECT_EQ(e.jsonPath().size(), 2 * kMaxContentDepth) << "\"/0\" for each level";
            EXPECT_NE(e.problem().find("nested deeper than 256"), std::string::npos);
        }
    }
}

TEST_F(LimitsTest, PlacesAndSizesOutsideTheWorldAreRefused) {
    struct Case {
        const char* members;
        const char* path;  // empty when it loads
    };
    // The bound is 10000 in both directions and is itself allowed: 10000 and -10000 load, -10001
    // does not. Scale is judged by size, so a negative one such as -2 is accepted.
    const Case cases[] = {
        {R"("position": [0, 0, 2147483648])", "/objects/0/position"},
        {R"("position": [-10001, 0, 0])", "/objects/0/position"},
        {R"("position": [0, 1e38, 0])", "/objects/0/position"},
        {R"("scale": [1, 1, 3e38])", "/objects/0/scale"},
        {R"("scale": [-20000, 1, 1])", "/objects/0/scale"},
        {R"("position": [10000, -10000, 9999.5], "scale": [-2, 10000, 1])", ""},
        {R"("rotation": [0, 1e30, 0])", ""},  // angles wrap; any size is a direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        const std::string error = LoadError(OneObjectWith(c.members));
        if (!*c.path) {
            EXPECT_EQ(error, "");
            continue;
        }
        // rfind with position 0 can match only at the start, so this tests for a prefix and leaves
        // the rest of the message open.
        EXPECT_EQ(error.rfind("scene.json: " + std::string(c.path) + ": outside the world", 0), 0u)
            << error;
    }
}

}  // namespace
}  // namespace vk
