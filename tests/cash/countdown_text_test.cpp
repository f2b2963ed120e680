// The short "mm:ss" the gold station shows every frame reads as the printed form of the same
// minutes and seconds, and a timer that is no number or too large for an int still reads sanely.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "cash/countdown_text.h"

namespace vk::cash {
namespace {

std::string Printed(int left) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", (left / 60) % 100, left % 60);
    return buf;
}

TEST(ShortCountdownText, ReadsAsThePrintedMinutesAndSeconds) {
    for (int left = 0; left < 6000 * 3; ++left) {
        ASSERT_EQ(ShortCountdownText(left), Printed(left)) << left;
    }
    for (const int left : {123456, 5999999, std::numeric_limits<int>::max()}) {
        EXPECT_EQ(ShortCountdownText(left), Printed(left)) << left;
    }
    EXPECT_EQ(ShortCountdownText(-5), "00:00");
}

TEST(WholeSecondsLeft, RoundsDownAndKeepsWithinAnInt) {
    struct Case {
        float left;
        int whole;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{59.99f, 59}, Case{60.0f, 60}, Case{0.5f, 0}, Case{-3.0f, 0},
                         Case{std::nanf(""), 0}, Case{-inf, 0}, Case{inf, 2147483647},
                         Case{3e9f, 2147483647}, Case{2147483520.0f, 2147483520}}) {
        EXPECT_EQ(WholeSecondsLeft(c.left), c.whole) << c.left;
    }
}

}  // namespace
}  // namespace vk::cash
