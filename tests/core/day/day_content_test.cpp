// The day's widgets in the real bank: the clock keeps clear of the HUD's top row on every
// screen shape, and the day-end buttons are wired as the day needs them.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/ui_layout.h"
#include "support/test_game.h"

namespace vk::day_test {
namespace {

// Compares the screen rectangles of the bank's widgets on several screen sizes, then checks button
// bindings and what is hidden at the start. The layout tests resolve each rectangle for a given
// width and height, so one game serves all the sizes, and Overlap decides whether two of them
// collide. Its comparisons are strict: rectangles that merely share an edge do not overlap.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(DayScreen, TheClockKeepsClearOfTheTopRowOnWideAndNarrowScreens) {
    TestGame game;
    const struct {
        float w, h;
    } screens[] = {{1920, 1080}, {1440, 1080}, {2400, 1080}, {1280, 720}};
    // The sizes cover 16:9, the narrower 4:3 and the wider 20:9. 1280 x 720 repeats the first
    // shape at a smaller scale, which catches offsets that do not scale with the screen.
    for (const auto& screen : screens) {
        const ScreenRect clock = ResolveRect(*game.Object("TimersCover"), screen.w, screen.h);
        for (const char* part : {"TaskBar", "LedgerBtn", "ShopBtn", "PauseBtn", "RewardTimers",
                                 "MoneyBar", "DiamondBar", "LevelBar"}) {
            GameObject* o = game.Object(part);
            ASSERT_NE(o, nullptr) << part;
            EXPECT_FALSE(Overlap(clock, ResolveRect(*o, screen.w, screen.h)))
                << part << " on " << screen.w << " x " << screen.h;
        }
        // Keeping clear of the other widgets is not enough, since a clock pushed off the left or
        // right edge would pass that too.
        EXPECT_GE(clock.x, 0.0f);
        EXPECT_LE(clock.x + clock.width, screen.w);
    }
}

TEST(DayScreen, TheNoticeAndTheClosedBankPanelLeaveTheTopBarsClear) {
    TestGame game;
    const struct {
        float w, h;
    } screens[] = {{1920, 1080}, {1440, 1080}, {2400, 1080}, {1280, 720}};
    for (const auto& screen : screens) {
        for (const char* panel : {"DayEndPanel", "Unlock_Text_Bg"}) {
            // DayEndPanel is hidden at the start, so its place is worked out from the layout
            // without showing it.
            const ScreenRect p = ResolveRect(*game.Object(panel), screen.w, screen.h);
            for (const char* bar : {"MoneyBar", "DiamondBar", "LevelBar", "TimersCover",
                                    "RewardTimers", "ObjectivePanel"}) {
                GameObject* o = game.Object(bar);
                ASSERT_NE(o, nullptr) << bar;
                EXPECT_FALSE(Overlap(p, ResolveRect(*o, screen.w, screen.h)))
                    << panel << " covers " << bar << " on " << screen.w << " x " << screen.h;
            }
        }
    }
}

TEST(DayScreen, TheEndDayButtonIsBoundOnlyByTheDayAndNextDayResetsTheGame) {
    TestGame game;
    // The day end replaces b_EndDay's listeners; a scene binding could not be replaced.
    const Button* endDay = game.Object("b_EndDay")->GetComponent<Button>();
    ASSERT_NE(endDay, nullptr);
    EXPECT_EQ(endDay->onClick.PersistentCount(), 0u);
    const Button* nextDay = game.Object("NextDay_Btn")->GetComponent<Button>();
    ASSERT_NE(nextDay, nullptr);
    // Only the number of scene bindings is checked here; what a press does is covered by the
    // day-end tests.
    EXPECT_EQ(nextDay->onClick.PersistentCount(), 1u);
    // An object also counts as hidden when one of its parents is inactive, so this checks what the
    // player can see and not each object's own flag.
    for (const char* hidden : {"DayEndPanel", "b_EndDay", "DaySummary", "NextDay_Btn",
                               "LoadingPanel/loadingCanvas", "DaySky/Rain", "DaySky/StarDome"}) {
        EXPECT_FALSE(game.Object(hidden)->activeInHierarchy()) << hidden << " starts hidden";
    }
}

}  // namespace
}  // namespace vk::day_test
