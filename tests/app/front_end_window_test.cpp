// The front end in the real window under Xvfb: the menu's buttons and back key, and the
// loading scene showing our own render of the bank.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/logic/png_image.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/x_server.h"

namespace vk {
namespace {

// The share of a picture's middle that is neither black nor one flat colour: a rendered
// view of the bank has many colours there, a plain backdrop has one.
ImageVariety MiddleOf(const RgbImage& image) {
    RgbImage middle;
    middle.width = image.width / 2;
    middle.height = image.height / 3;
    const int x0 = image.width / 4;
    const int y0 = image.height / 5;
    for (int y = 0; y < middle.height; ++y) {
        const auto* row = &image.rgb[(static_cast<std::size_t>(y0 + y) * image.width + x0) * 3];
        middle.rgb.insert(middle.rgb.end(), row, row + static_cast<std::size_t>(middle.width) * 3);
    }
    return MeasureVariety(middle);
}

TEST(ClientWindow, TheMenuAsksBeforeExitAndTheLoadingSceneShowsTheBank) {
#ifndef VK_CLIENT_PATH
    GTEST_SKIP()
        << "this build has no window client (its packages are missing; ./vk setup installs them)";
#else
    const XServer x;
    if (x.display().empty()) GTEST_SKIP() << x.error() << ": no window test";
    TempDir dir;
    const std::string menu = (dir / "menu.png").string();
    const std::string loading = (dir / "loading.png").string();
    const auto script = dir / "front_end.vks";
    std::ofstream(script) << "start MainMenu\n"
                             "wait 0.5\n"
                             "client screenshot "
                          << menu
                          << "\n"
                             "client click 960 620\n"  // Settings, on the 1920x1080 canvas
                             "expect active SettingsPanel true\n"
                             "client key Esc 0.1\n"  // the open panel keeps the back key
                             "expect active exitPanel false\n"
                             "press SettingsPanel/Window/CloseBtn\n"
                             "client key Esc 0.1\n"
                             "expect active exitPanel true\n"
                             "press exitPanel/Window/ExitNoBtn\n"
                             "press PlayBtn\n"
                             "wait 1.2\n"
                             "expect active LoadingCanvas true\n"
                             "client screenshot "
                          << loading << "\n";
    const ProgramRun run = RunOnXServer(x, {VK_CLIENT_PATH, "--script", script.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("loading pictures were not made"), std::string::npos) << run.err;
    std::string error;
    auto menuShot = ReadPng(menu, error);
    ASSERT_TRUE(menuShot) << error;
    EXPECT_TRUE(LooksDrawn(MeasureVariety(*menuShot)));
    auto loadingShot = ReadPng(loading, error);
    ASSERT_TRUE(loadingShot) << error;
    // Without its render the loading scene's middle is one flat backdrop colour.
    const ImageVariety bank = MiddleOf(*loadingShot);
    EXPECT_GT(bank.distinctColours, 12);
    EXPECT_LT(bank.dominantShare, 0.5f);
    EXPECT_TRUE(LooksDrawn(bank)) << bank.distinctColours << " colours, "
                                  << bank.dominantShare * 100 << "% in one";
#endif
}

}  // namespace
}  // namespace vk
