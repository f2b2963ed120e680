/*
 * Checks how a command line becomes app options and how the quality presets relate to each other.
 * The parser gets the arguments without a program name, plus an error string. A good line gives
 * back a filled result and a bad one gives back nothing and leaves text in the string. The quality
 * test goes from low to high and also sends each preset's name back through its parser.
 */
#include "app/logic/app_options.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(AppOptions, ReadsEveryOption) {
    std::string error;
    auto o = ParseAppOptions(
        {"--script", "a.vks", "--screenshot", "out.png", "--frames", "5", "--size", "800x600",
         "--seed", "9", "--scene", "MainMenu", "--quality", "high", "--draw-every", "4"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->script, "a.vks");
    EXPECT_EQ(o->screenshot, "out.png");
    EXPECT_EQ(o->frames, 5);
    EXPECT_EQ(o->width, 800);
    EXPECT_EQ(o->height, 600);
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->quality, RenderQuality::High);
    EXPECT_EQ(o->scene, "MainMenu");
    EXPECT_EQ(o->drawEvery, 4);
    // An empty command line is valid and shows the defaults that later expectations read from this
    // result.
    auto plain = ParseAppOptions({}, error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->width, 1280);
    EXPECT_EQ(plain->height, 720);
    EXPECT_TRUE(plain->script.empty());
    // A script sets the scene up and the bench measures what it leaves on screen.
    auto both = ParseAppOptions({"--script", "a.vks", "--bench-frames", "120"}, error);
    ASSERT_TRUE(both) << error;
    EXPECT_EQ(both->script, "a.vks");
    EXPECT_EQ(both->benchFrames, 120);
    EXPECT_EQ(plain->scene, "Splash") << "play opens on the splash";
    EXPECT_EQ(plain->quality, RenderQuality::Default);
    EXPECT_EQ(plain->drawEvery, 1) << "play and scripts draw every frame unless told";
}

TEST(RenderQualities, EachStepUpSpendsAtLeastAsMuch) {
    const QualitySettings low = SettingsFor(RenderQuality::Low);
    const QualitySettings normal = SettingsFor(RenderQuality::Default);
    const QualitySettings high = SettingsFor(RenderQuality::High);
    EXPECT_EQ(low.shadowMapSize, 0);
    // Shadows must be strictly on here, while the comparisons below accept equal values, so two
    // presets may share a setting.
    EXPECT_GT(normal.shadowMapSize, 0);
    EXPECT_GE(high.shadowMapSize, normal.shadowMapSize);
    EXPECT_GE(high.shadowTaps, normal.shadowTaps);
    EXPECT_GE(high.msaaSamples, normal.msaaSamples);
    EXPECT_GE(normal.msaaSamples, low.msaaSamples);
    for (RenderQuality q : {RenderQuality::Low, RenderQuality::Default, RenderQuality::High})
        EXPECT_EQ(ParseQuality(QualityName(q)), q);
    EXPECT_EQ(ParseQuality("ultra"), std::nullopt);
}

TEST(AppOptions, RefusesBadCommandLines) {
    // A row should have a single fault: the two draw-every ranges bring a script along because
    // draw-every without one is refused in its own right. 0 and 1001 are both outside the accepted
    // range.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "0"},
        {"--frames", "x"},
        {"--bench-frames", "-3"},
        {"--size", "800"},
        {"--size", "10x10"},
        {"--script"},
        {"--screenshot", "a.png"},  // a picture needs a script
        {"--script", "a", "--script", "b"},
        {"--wat"},
        {"--quality", "ultra"},
        {"--quality"},
        {"--scene", "Vault"},
        {"--scene", "../MainScene"},
        {"--script", "a", "--draw-every", "0"},
        {"--script", "a", "--draw-every", "1001"},
        {"--draw-every", "4"},  // play draws every frame it shows
    };
    for (const auto& args : bad) {
        // Made anew for each row, so text left by an earlier row cannot pass the check below.
        std::string error;
        EXPECT_FALSE(ParseAppOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace vk
