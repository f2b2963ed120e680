// Scenes built in the background, a little each frame, behind the scene on screen: the same
// scene as one built at once, a bar that only goes forward, and a broken file that names itself
// and leaves the scene on screen alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/nav/navigation_world.h"
#include "scene/content_scene_build.h"
#include "sim/hash/state_hash.h"
#include "support/temp_dir.h"
#include "support/test_game.h"

namespace vk {
namespace {

TestGame::Options Later() {
    TestGame::Options options;
    options.scene.clear();
    return options;
}

// Every object by path, with its active flag and its components' kinds and enabled flags.
std::vector<std::string> Shape(const Scene& scene) {
    std::vector<std::string> lines;
    for (const auto& o : scene.objects()) {
        std::string line = o->Path() + (o->activeSelf() ? " on:" : " off:");
        for (const auto& c : o->components())
            line += " " + std::string(c->Type().name) + (c->enabled() ? "" : "(disabled)");
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Steps until the background load of `name` is on screen; false if it never comes.
bool FramesUntilActive(TestGame& game, const std::string& name, bool yieldEachFrame,
                       std::vector<float>* progress = nullptr,
                       const std::shared_ptr<AsyncSceneLoad>& load = nullptr) {
    // A frame count alone is no bound for threads that run at the machine's pace (a loaded
    // sanitizer run once needed more than 200 000 empty frames); give up only after two minutes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
        if (game.engine().scenes().activeName() == name) return true;
        game.Frames(1);
        if (progress && load) progress->push_back(load->progress);
        // Leave the reading and baking threads time to finish.
        if (yieldEachFrame) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return game.engine().scenes().activeName() == name;
}

TEST(BackgroundBuild, MakesTheSameBankAsABuildAtOnceAndPlaysTheSameGame) {
    TestGame atOnce;
    atOnce.Frames(1);
    const std::vector<std::string> shape = Shape(atOnce.scene());
    const std::string firstHash = StateHashText(&atOnce.scene(), atOnce.store());
    atOnce.Frames(600);
    const std::string laterHash = StateHashText(&atOnce.scene(), atOnce.store());
    ASSERT_GT(shape.size(), 1000u) << "the bank is a scene of many objects";

    for (const bool waits : {true, false}) {
        SCOPED_TRACE(waits ? "fixed frames, waiting for its threads" : "frame budget, no waits");
        TestGame later(Later());
        ASSERT_TRUE(later.host().HasScene("MainScene"));
        later.engine().scenes().SetBackgroundWaits(waits);
        const auto load = later.engine().scenes().LoadSceneAsync("MainScene");
        ASSERT_NE(load, nullptr);
        std::vector<float> progress;
        ASSERT_TRUE(FramesUntilActive(later, "MainScene", !waits, &progress, load));
        if (waits) {
            EXPECT_EQ(progress.size(), static_cast<std::size_t>(SceneManager::kAsyncLoadFrames))
                << "the load takes the same frames every run";
        }
        // The bar goes forward only, holds at 0.9 until the scene is on screen, then ends at 1.
        ASSERT_FALSE(progress.empty());
        for (std::size_t i = 1; i < progress.size(); ++i)
            EXPECT_GE(progress[i], progress[i - 1]) << "frame " << i;
        for (std::size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_LE(progress[i], 0.9f);
        EXPECT_EQ(progress.back(), 1.0f);
        EXPECT_TRUE(load->isDone);

        EXPECT_EQ(Shape(later.scene()), shape);
        EXPECT_EQ(StateHashText(&later.scene(), later.store()), firstHash);
        later.Frames(600);
        EXPECT_EQ(StateHashText(&later.scene(), later.store()), laterHash);
    }
}

TEST(BackgroundBuild, StepsOneAtATimeTheSameAsAllAtOnceWithNoFramesBetween) {
    // The steps themselves, without the scene manager: one at a time gives the same objects.
    TestGame game(Later());
    ASSERT_TRUE(game.host().HasScene("MainScene"));
    const Services& services = game.engine().services();
    Scene whole("MainScene", services);
    ContentSceneBuild all(whole, TestContentRoot(), "scenes/MainScene.json", false);
    while (all.Step()) {
    }
    Scene sliced("MainScene", services);
    ContentSceneBuild steps(sliced, TestContentRoot(), "scenes/MainScene.json", true);
    std::size_t count = 0;
    std::size_t lastKnown = 0;
    while (steps.Step()) {
        ++count;
        EXPECT_LE(steps.stepsTaken(), steps.stepsKnown());
        lastKnown = steps.stepsKnown();
    }
    EXPECT_GT(count, 100u) << "the bank is built in many small steps";
    EXPECT_GE(lastKnown, count);
    EXPECT_FALSE(steps.Step()) << "a finished build stays finished";
    EXPECT_EQ(Shape(sliced), Shape(whole));
    EXPECT_EQ(StateHashText(&sliced, game.store()), StateHashText(&whole, game.store()));
    // The mesh baked on the other thread is in place, and finds the same ways.
    const NavigationWorld* bakedThere = sliced.FindSystem<NavigationWorld>();
    const NavigationWorld* bakedHere = whole.FindSystem<NavigationWorld>();
    ASSERT_TRUE(bakedThere && bakedHere);
    ASSERT_TRUE(bakedThere->built());
    EXPECT_EQ(bakedThere->DebugTriangles().size(), bakedHere->DebugTriangles().size());
    std::vector<Vec3> there, here;
    const Vec3 from(0.0f, 0.0f, 0.0f), to(2.0f, 0.0f, 6.0f);
    EXPECT_EQ(bakedThere->FindPath(from, to, there), bakedHere->FindPath(from, to, here));
    EXPECT_EQ(there.size(), here.size());
}

struct BrokenCase {
    const char* what;
    const char* json;
    const char* problem;  // part of the message
};

TEST(BackgroundBuild, ABrokenSceneNamesItsFileAndLeavesTheSceneOnScreenPlaying) {
    const BrokenCase cases[] = {
        // Found by the reading thread.
        {"not JSON", "{ \"objects\": [ { \"name\": \"A\" ", "scenes/Broken.json"},
        // Found while parsing descriptions.
        {"unknown kind", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchKind"}]}]})",
         "NoSuchKind"},
        // Found only once the objects exist: they must go again.
        {"missing reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Text",
             "fields": {"text": "x"}}]}, {"name": "B", "components": [{"type": "Splash",
             "fields": {"loadingFiller": {"ref": "Nowhere"}}}]}]})",
         "Nowhere"},
    };
    for (const BrokenCase& c : cases) {
        for (const bool waits : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (waits ? ", waiting" : ", frame budget"));
            TempDir dir;
            std::filesystem::create_directories(dir / "scenes");
            std::ofstream(dir / "scenes" / "Broken.json") << c.json;
            TestGame::Options options = Later();
            const std::filesystem::path root = dir.path();
            options.scenes = [root](SceneManager& scenes) {
                GameScenes(TestContentRoot())(scenes);
                scenes.RegisterStaged("Broken", [root](Scene& scene, bool inBackground) {
                    return std::make_unique<ContentSceneBuild>(scene, root, "scenes/Broken.json",
                                                               inBackground);
                });
            };
            TestGame game(options);
            game.Start("MainMenu");
            game.engine().scenes().SetBackgroundWaits(waits);
            Scene* menu = &game.scene();
            const auto load = game.engine().scenes().LoadSceneAsync("Broken");
            ASSERT_NE(load, nullptr);
            std::string message;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (message.empty() && std::chrono::steady_clock::now() < deadline) {
                try {
                    game.host().Frames(1);
                } catch (const ContentError& e) {
                    message = e.what();
                }
                if (!waits) std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            EXPECT_NE(message.find("scenes/Broken.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
            EXPECT_FALSE(load->isDone);
            // The menu is still the scene, and plays on; the next load goes ahead.
            EXPECT_EQ(game.engine().scenes().activeName(), "MainMenu");
            EXPECT_EQ(game.engine().scene(), menu);
            game.Frames(40);
            EXPECT_TRUE(game.engine().scenes().LoadScene("MainScene"));
            game.Frames(2);
            EXPECT_EQ(game.engine().scenes().activeName(), "MainScene");
        }
    }
}

TEST(BackgroundBuild, ANewLoadReplacesOneHalfBuilt) {
    TestGame game(Later());
    game.Start("MainMenu");
    SceneManager& scenes = game.engine().scenes();
    const auto first = scenes.LoadSceneAsync("MainScene");
    game.Frames(10);
    const auto second = scenes.LoadSceneAsync("Loading");
    ASSERT_TRUE(FramesUntilActive(game, "Loading", false));
    EXPECT_TRUE(second->isDone);
    EXPECT_FALSE(first->isDone) << "the half-built bank was dropped, not shown";
    game.Frames(SceneManager::kAsyncLoadFrames);
    EXPECT_EQ(scenes.activeName(), "Loading");
}

}  // namespace
}  // namespace vk
