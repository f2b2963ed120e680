/*
 * Checks the sponsor break's geometry and texts through plain function calls, with nothing drawn.
 * One test computes a layout for a screen size and hands that same layout to the hit test, so the
 * drawn button and the pressable area cannot drift apart. The other runs a table of remaining
 * times through the countdown text and the progress fraction.
 */
#include "app/logic/sponsor_break_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vk {
namespace {

TEST(SponsorBreakLayout, TheCloseButtonTakesPressesWhereItIsDrawnOnEveryScreen) {
    struct Screen {
        float w, h;
    };
    for (const Screen s : {Screen{1920, 1080}, Screen{1280, 720}, Screen{2400, 1080}}) {
        const SponsorBreakLayout l = LayOutSponsorBreak(s.w, s.h);
        const float cx = l.close.x + l.close.width * 0.5f;
        const float cy = l.close.y + l.close.height * 0.5f;
        EXPECT_TRUE(PressClosesBreak(l, cx, cy)) << s.w;
        EXPECT_FALSE(PressClosesBreak(l, s.w * 0.5f, s.h * 0.5f)) << "the middle does not close";
        EXPECT_FALSE(PressClosesBreak(l, l.close.x - 1.0f, cy));
        // The button sits inside the screen's top-right corner, clear of the countdown.
        EXPECT_LE(l.close.x + l.close.width, s.w);
        EXPECT_GE(l.close.y, 0.0f);
        EXPECT_LT(l.close.y + l.close.height, l.title.y);
    }
    // The scripts' click on a 1920x1080 screen, scaled to a 1280x720 window, lands on it.
    const SponsorBreakLayout small = LayOutSponsorBreak(1280, 720);
    // Both coordinates shrink to two thirds: the click lands at about (1166.7, 54.7).
    EXPECT_TRUE(PressClosesBreak(small, 1750.0f * 1280 / 1920, 82.0f * 720 / 1080));
    EXPECT_FALSE(PressClosesBreak(LayOutSponsorBreak(0, 0), 0, 0)) << "no screen, no button";
}

TEST(SponsorBreakLayout, CountdownAndProgressReadTheSecondsLeft) {
    struct Case {
        float remaining, length;
        const char* text;
        float done;
    };
    // Seconds round up, so 7.2 still reads 8 while progress is 1 - 7.2 / 8 = 0.1. A zero length
    // counts as finished instead of dividing by zero, and NaN reads as no time left.
    const Case cases[] = {
        {8.0f, 8.0f, "Reward in 8 s", 0.0f},  {7.2f, 8.0f, "Reward in 8 s", 0.1f},
        {0.01f, 8.0f, "Reward in 1 s", 1.0f}, {0.0f, 8.0f, "Reward in 0 s", 1.0f},
        {-1.0f, 8.0f, "Reward in 0 s", 1.0f}, {3.0f, 0.0f, "Reward in 3 s", 1.0f},
        {NAN, 8.0f, "Reward in 0 s", 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BreakCountdownText(c.remaining), c.text) << c.remaining;
        EXPECT_NEAR(BreakDone(c.remaining, c.length), c.done, 0.01f) << c.remaining;
    }
}

}  // namespace
}  // namespace vk
