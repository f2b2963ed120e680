#include "app/logic/frame_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vk {
namespace {

FrameSplit Frame(double update, double world, double hud, double other) {
    FrameSplit f;
    f.ms = {update, world, hud, other};
    return f;
}

TEST(FrameStats, MeanMedianAndPercentileOfTheKeptFrames) {
    struct Case {
        const char* what;
        std::vector<double> worldMs;  // each frame's 3D time; the other parts are 1 ms in all
        double mean;
        double median;
        double p95;
    };
    const Case cases[] = {
        {"one frame", {10.0}, 13.0, 13.0, 13.0},
        {"an odd count", {4.0, 1.0, 30.0}, 14.67, 7.0, 33.0},
        {"one slow frame in twenty",
         {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 50},
         7.4,
         5.0,
         5.0},
    };
    for (const Case& c : cases) {
        FrameStats stats;
        for (double w : c.worldMs) stats.Add(Frame(1.0, w, 1.0, 1.0));
        EXPECT_NEAR(stats.Mean().total(), c.mean, 0.01) << c.what;
        EXPECT_DOUBLE_EQ(stats.TotalPercentile(0.5), c.median) << c.what;
        EXPECT_DOUBLE_EQ(stats.TotalPercentile(0.95), c.p95) << c.what;
        EXPECT_DOUBLE_EQ(stats.Mean().ms[static_cast<std::size_t>(FramePart::Hud)], 1.0) << c.what;
    }
}

TEST(FrameStats, KeepsTheLatestFramesUpToItsLimit) {
    FrameStats stats;
    // The inspector's window: older frames give way.
    for (std::size_t i = 0; i < FrameStats::kKeep + 10; ++i)
        stats.Add(Frame(0.0, i < 10 ? 100.0 : 1.0, 0.0, 0.0));
    EXPECT_EQ(stats.count(), FrameStats::kKeep);
    EXPECT_DOUBLE_EQ(stats.Mean().total(), 1.0);

    // The bench keeps every frame it measures, so the slow start still counts.
    stats.SetKeep(600);
    EXPECT_EQ(stats.count(), 0u);
    for (int i = 0; i < 600; ++i) stats.Add(Frame(0.0, i < 300 ? 3.0 : 1.0, 0.0, 0.0));
    EXPECT_EQ(stats.count(), 600u);
    EXPECT_DOUBLE_EQ(stats.Mean().total(), 2.0);
    EXPECT_DOUBLE_EQ(stats.TotalPercentile(0.95), 3.0);
}

TEST(FrameStats, SummaryNamesEveryPartAndTheMedian) {
    FrameStats stats;
    stats.Add(Frame(1.25, 8.5, 0.75, 0.5));
    stats.Add(Frame(1.25, 10.5, 0.75, 0.5));
    EXPECT_EQ(stats.Summary(),
              "update 1.25 ms, 3D 9.50 ms, HUD 0.75 ms, other 0.50 ms, frame 12.00 ms (median "
              "11.00 ms, p95 13.00 ms)");
}

TEST(FrameStats, DrawingIsSharedBetweenTheViewAndTheHud) {
    struct Case {
        const char* what;
        DrawClock clock;
        double world;
        double hud;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        // The HUD: its processor time and its own rasterising; the 3D view the rest.
        {"a measured frame", {20.0, 0.5, 0.25, 8.0, 0.5}, 18.75, 1.25},
        // Play does not wait: the rasterising lands under the swap.
        {"no wait", {6.0, 0.5, 0.25, 0.0, 0.0}, 5.25, 0.75},
        // A timer query can only have run within the wait it is part of.
        {"query longer than the wait", {10.0, 0.5, 0.5, 2.0, 5.0}, 7.0, 3.0},
        // The HUD's share never exceeds the whole drawing (clocks of different resolution).
        {"hud beyond the drawing", {1.0, 1.0, 0.5, 0.0, 0.0}, 0.0, 1.0},
        {"broken readings count as nothing", {4.0, nan, -1.0, nan, 3.0}, 4.0, 0.0},
    };
    for (const Case& c : cases) {
        const DrawShare share = ShareDrawing(c.clock);
        EXPECT_NEAR(share.worldMs, c.world, 1e-9) << c.what;
        EXPECT_NEAR(share.hudMs, c.hud, 1e-9) << c.what;
        EXPECT_GE(share.worldMs, 0.0) << c.what;
    }
}

TEST(FrameStats, HudCostSummaryAveragesTheMeasuredFrames) {
    HudCostStats cost;
    EXPECT_EQ(cost.Summary(),
              "HUD: building 0.00 ms, handing over 0.00 ms, rasterising 0.00 ms; 0 vertices, 0.0 "
              "of 0 widgets built anew");
    cost.Add({20.0, 0.5, 0.25, 8.0, 0.5}, 2000, 56, 0);
    // The query is held to the wait; more widgets built than drawn counts as all of them.
    cost.Add({20.0, 0.25, 0.75, 0.1, 0.5}, 3000, 56, 60);
    EXPECT_EQ(cost.count(), 2u);
    EXPECT_EQ(cost.Summary(),
              "HUD: building 0.38 ms, handing over 0.50 ms, rasterising 0.30 ms; 2500 vertices, "
              "28.0 of 56 widgets built anew");
    cost.Clear();
    EXPECT_EQ(cost.count(), 0u);
}

}  // namespace
}  // namespace vk
