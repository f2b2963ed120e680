// The clock: its text, its pace on scaled game time, pausing, and the light that follows it.
#include <gtest/gtest.h>

#include "core/timer_and_health_manager.h"
#include "day_game.h"
#include "platform/core/clock.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace vk::day_test {
namespace {

// Checks the clock's text and the sun's fade as plain functions on tables of values, then watches
// both at work in a running game. The game tests move the day by waiting, by JumpTo or by writing
// timeInMinutes, and let at least one frame pass before reading the result, because the text,
// light and bank doors follow the clock from frame to frame. A day is 720 game minutes counted
// from ten in the morning, and one minute lasts 0.32 seconds of scaled time.
TEST(ClockText, ShowsTheTwelveHourTimeFromTenInTheMorning) {
    struct Case {
        float minute;
        const char* text;
    };
    // A part of a minute is dropped, so 179.9 is still 2 hours 59 minutes after ten, 12:59 PM.
    // Noon falls at 120 and must read 12, not 00, and a negative minute is held at the start of
    // the day.
    const Case cases[] = {
        {0.0f, "10:00 AM"},   {59.0f, "10:59 AM"},  {119.0f, "11:59 AM"}, {120.0f, "12:00 PM"},
        {179.9f, "12:59 PM"}, {180.0f, "01:00 PM"}, {706.0f, "09:46 PM"}, {719.0f, "09:59 PM"},
        {720.0f, "10:00 PM"}, {-3.0f, "10:00 AM"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClockText(c.minute), c.text) << "minute " << c.minute;
}

TEST(LightFactor, FadesTheSunOverTheTwoHundredthsBeforeNight) {
    struct Case {
        float t;
        float factor;
    };
    // The fade is linear from 0.73 to 0.75: at 0.74 half of the 0.02 is left, giving 0.5, and at
    // 0.7499 only 0.0001 is left, giving 0.005.
    const Case cases[] = {{0.0f, 1.0f},  {0.5f, 1.0f},      {0.7299f, 1.0f}, {0.73f, 1.0f},
                          {0.74f, 0.5f}, {0.7499f, 0.005f}, {0.75f, 0.0f},   {0.99f, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(LightFactor(c.t), c.factor, 1e-3f) << "t " << c.t;
}

using Clock = DayGame;

TEST_F(Clock, AdvancesAGameMinuteEveryZeroPointThreeTwoSecondsAndShowsIt) {
    Start();
    EXPECT_EQ(game->Text("timeText"), "10:01 AM") << "half a second into the day";
    EXPECT_EQ(game->Text("dayText"), "Day 1");
    // The start has already used up some of the day, so the pace is measured from here and not
    // from minute 0.
    const float before = Day().timeInMinutes;
    game->Wait(32.0);  // 100 minutes
    EXPECT_NEAR(Day().timeInMinutes - before, 100.0f, 1.0f);
    EXPECT_NEAR(Day().currentTime, Day().timeInMinutes / 720.0f, 1e-6f);
    EXPECT_EQ(game->Text("timeText"), ClockText(Day().timeInMinutes));
}

// The text is made once a minute; still, whatever else writes over it, or sets the clock, the
// next frame shows the time again.
TEST_F(Clock, TheShownTimeComesBackOverAnythingWrittenAndFollowsASetClock) {
    Start();
    game->Wait(1.0);
    vk::Text* shown = game->Object("timeText")->GetComponent<vk::Text>();
    ASSERT_NE(shown, nullptr);
    const std::string now = shown->text;
    shown->text = "scribbled";
    // One frame is about a twentieth of a game minute, so the text must be restored without
    // waiting for the minute to change.
    game->Wait(1.0 / 60.0);
    EXPECT_EQ(shown->text, ClockText(Day().timeInMinutes));
    EXPECT_EQ(shown->text, now) << "still the same minute";
    // 300 and 300.5 share one text, 42 sets the clock back, and 719 is the last minute before
    // closing time.
    for (const float minute : {300.0f, 300.5f, 42.0f, 719.0f}) {
        Day().timeInMinutes = minute;
        game->Wait(1.0 / 60.0);
        EXPECT_EQ(shown->text, ClockText(Day().timeInMinutes)) << "set to minute " << minute;
    }
}

TEST_F(Clock, AWholeDayTakesTwoHundredThirtySecondsAndStopsAtTenAtNight) {
    Start();
    // 720 minutes at 0.32 seconds take 230.4 seconds. With the half second used by the start this
    // reaches 229.5, just short of the end, and the next wait goes past it.
    game->Wait(229.0);
    EXPECT_LT(Day().timeInMinutes, 720.0f);
    EXPECT_TRUE(Day().isTime);
    game->Wait(1.5);
    EXPECT_FLOAT_EQ(Day().timeInMinutes, 720.0f);
    // The last step to 720 does not update currentTime, so it stays just below 1.
    EXPECT_NEAR(Day().currentTime, 719.0f / 720.0f, 1e-6f) << "keeps its last value";
    EXPECT_EQ(game->Text("timeText"), "10:00 PM");
    game->Wait(5.0);
    EXPECT_FLOAT_EQ(Day().timeInMinutes, 720.0f) << "the clock has stopped";
}

TEST_F(Clock, PausingFreezesTheClockAndTheSkyAndResumingGoesOn) {
    Start();
    game->Wait(3.0);
    const float minute = Day().timeInMinutes;
    const std::string shown = game->Text("timeText");
    const float sky = Render().skyRotation;
    game->engine().clock().SetTimeScale(0.0f);
    // Unpaused, twenty seconds would move the clock by about 62 minutes.
    game->Wait(20.0);
    EXPECT_FLOAT_EQ(Day().timeInMinutes, minute);
    EXPECT_EQ(game->Text("timeText"), shown);
    EXPECT_FLOAT_EQ(Render().skyRotation, sky);
    game->engine().clock().SetTimeScale(1.0f);
    game->Wait(3.2);
    EXPECT_NEAR(Day().timeInMinutes, minute + 10.0f, 1.0f);
}

TEST_F(Clock, DuskFadesTheSunBringsStarsAndFogAndClosesTheBank) {
    Start({}, 21, true);
    // Closing the bank is the last thing checked, and it would prove nothing if the bank were not
    // open here.
    ASSERT_TRUE(std::get<bool>(game->Field("CustomerManager", "allowCustomers").v));
    EXPECT_FLOAT_EQ(Render().sunIntensity, 1.0f);
    EXPECT_FALSE(Shown("DaySky/StarDome"));
    EXPECT_FALSE(Render().fog);

    // 533 / 720 is about 0.7403, which leaves a sun factor of about 0.49.
    JumpTo(533.0f);  // 6:53 PM, inside the fade
    game->Frames(1);
    EXPECT_GT(Render().sunIntensity, 0.0f);
    EXPECT_LT(Render().sunIntensity, 1.0f);
    EXPECT_FALSE(Shown("DaySky/StarDome"));

    JumpTo(540.0f);  // 7:00 PM: night
    game->Frames(1);
    EXPECT_FLOAT_EQ(Render().sunIntensity, 0.0f);
    EXPECT_TRUE(Shown("DaySky/StarDome"));
    EXPECT_FLOAT_EQ(Render().starsAlpha, 1.0f);
    EXPECT_TRUE(Render().fog);
    EXPECT_EQ(Render().fogColor, Day().rainFogColor);
    EXPECT_TRUE(Day().starRotation);
    EXPECT_FALSE(Day().skyboxRotation);
    // 7:36 PM is minute 576, or 0.8 of the day, so the ambient colour turns later than the sun,
    // stars and fog, which change at 0.75.
    EXPECT_EQ(Render().ambientSky, Day().dayColors.skyColor) << "ambient turns at 7:36 PM";

    JumpTo(600.0f);
    game->Wait(5.0);
    const Vec3 night = Day().nightColors.skyColor;
    const Vec3 day = Day().dayColors.skyColor;
    // The colour may still be blending, so it only has to be nearer to night than the day colour
    // is.
    EXPECT_LT(glm::distance(Render().ambientSky, night), glm::distance(day, night));
    EXPECT_TRUE(std::get<bool>(game->Field("CustomerManager", "allowCustomers").v))
        << "still open at 8 PM";

    JumpTo(705.0f);  // 9:45 PM
    game->Frames(1);
    EXPECT_TRUE(std::get<bool>(game->Field("CustomerManager", "allowCustomers").v));
    // The neighbouring minutes 705 and 706 pin the closing time to the exact minute.
    JumpTo(706.0f);  // 9:46 PM
    game->Frames(1);
    EXPECT_FALSE(std::get<bool>(game->Field("CustomerManager", "allowCustomers").v));
}

}  // namespace
}  // namespace vk::day_test
