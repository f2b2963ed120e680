// The real window program under Xvfb: it plays a script through its own input layer and
// writes what it drew; a blank, black or single-colour picture fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/logic/png_image.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/x_server.h"

namespace vk {
namespace {

TEST(ClientWindow, DrawsTheBankAndTakesClicksUnderXvfb) {
#ifndef VK_CLIENT_PATH
    GTEST_SKIP()
        << "this build has no window client (its packages are missing; ./vk setup installs them)";
#else
    const XServer x;
    if (x.display().empty()) GTEST_SKIP() << x.error() << ": no window test";
    TempDir dir;
    const std::filesystem::path shot = dir / "frame.png";
    const std::string source = VK_SOURCE_DIR;
    const ProgramRun run =
        RunOnXServer(x, {VK_CLIENT_PATH, "--script", source + "/tests/app/client_smoke.vks",
                         "--screenshot", shot.string(), "--frames", "3", "--draw-every", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("script passed"), std::string::npos) << run.out;
    std::string error;
    auto image = ReadPng(shot, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 720);
    const ImageVariety v = MeasureVariety(*image);
    EXPECT_TRUE(LooksDrawn(v)) << v.distinctColours << " colours, " << v.dominantShare * 100
                               << "% in one, luma spread " << v.lumaSpread;
#endif
}

TEST(ClientWindow, TheFirstGuidedStepsPlayThroughTheWindowWithAPictureEach) {
#ifndef VK_CLIENT_PATH
    GTEST_SKIP()
        << "this build has no window client (its packages are missing; ./vk setup installs them)";
#else
    const XServer x;
    if (x.display().empty()) GTEST_SKIP() << x.error() << ": no window test";
    TempDir dir;
    const std::string source = VK_SOURCE_DIR;
    // The script names its pictures under SHOTS; here they go to the test's own folder.
    std::string script = ReadTextFile(source + "/tests/app/client_first_steps.vks");
    std::vector<std::string> shots;
    for (std::size_t at = script.find("SHOTS/"); at != std::string::npos;
         at = script.find("SHOTS/", at)) {
        const std::size_t end = script.find('\n', at);
        shots.push_back(script.substr(at + 6, end - at - 6));
        script.replace(at, 5, dir.path().string());
    }
    ASSERT_GE(shots.size(), 8u);
    WriteTextFile(dir / "first_steps.vks", script);
    // A small window, drawn one frame in four: the software renderer spends minutes on the
    // game time this script plays otherwise; every picture is still drawn in full.
    const ProgramRun run =
        RunOnXServer(x, {VK_CLIENT_PATH, "--script", (dir / "first_steps.vks").string(), "--save",
                         (dir / "save.sqlite3").string(), "--screenshot",
                         (dir / "last.png").string(), "--size", "480x270", "--draw-every", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("script passed"), std::string::npos) << run.out;
    for (const std::string& name : shots) {
        SCOPED_TRACE(name);
        std::string error;
        auto image = ReadPng(dir / name, error);
        ASSERT_TRUE(image) << error;
        const ImageVariety v = MeasureVariety(*image);
        EXPECT_TRUE(LooksDrawn(v)) << v.distinctColours << " colours";
    }
#endif
}

TEST(ClientWindow, ShowsASponsorBreakOfTheScriptsLengthAndClosesItEarlyOnAClick) {
#ifndef VK_CLIENT_PATH
    GTEST_SKIP()
        << "this build has no window client (its packages are missing; ./vk setup installs them)";
#else
    const XServer x;
    if (x.display().empty()) GTEST_SKIP() << x.error() << ": no window test";
    TempDir dir;
    const std::filesystem::path shot = dir / "break.png";
    const std::string source = VK_SOURCE_DIR;
    // The script holds the expectations: the bank stands still behind the break, the click on
    // its close button ends it without the reward, and the bank runs on afterwards.
    const ProgramRun run =
        RunOnXServer(x, {VK_CLIENT_PATH, "--script", source + "/tests/app/sponsor_close_early.vks",
                         "--screenshot", shot.string(), "--frames", "2", "--size", "480x270",
                         "--draw-every", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("script passed"), std::string::npos) << run.out;
#endif
}

TEST(ClientWindow, MeasuresTheFramesAScriptLeavesOnScreen) {
#ifndef VK_CLIENT_PATH
    GTEST_SKIP()
        << "this build has no window client (its packages are missing; ./vk setup installs them)";
#else
    const XServer x;
    if (x.display().empty()) GTEST_SKIP() << x.error() << ": no window test";
    const std::string source = VK_SOURCE_DIR;
    const ProgramRun run =
        RunOnXServer(x, {VK_CLIENT_PATH, "--script", source + "/tests/app/client_smoke.vks",
                         "--bench-frames", "5", "--size", "480x270", "--draw-every", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("script passed"), std::string::npos) << run.out;
    // The split of the measured frames, and what was drawn in them.
    for (const char* part : {"vaultkeeper bench: update ", " ms, 3D ", " ms, HUD ", " ms, other ",
                             " ms (median ", " ms, p95 ", "vaultkeeper bench: processor ",
                             " ms a frame over every thread", " draw calls, ", " widgets"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << " in " << run.out;
    }
#endif
}

}  // namespace
}  // namespace vk
