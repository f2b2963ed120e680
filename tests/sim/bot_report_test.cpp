// What the bot reports: the line a day, the summary, the JSON document and the SVG chart.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/json.h"
#include "sim/bot/bot_report.h"

namespace vk {
namespace {

// Feeds hand-made run reports to the functions that turn them into text, JSON and an SVG chart, so
// no game is played. All tests but the one for round ticks start from this two-day report and
// change only the fields they are about. Its figures are therefore shared: altering one changes
// expected lines, totals and speeds in several tests. Text is mostly compared whole, JSON is
// parsed back or searched, and the chart is searched by class name through Labels and LineOf.
BotRunReport TwoDays() {
    BotRunReport r;
    r.seed = 7;
    r.startDay = 1;
    r.startLevel = 1;
    r.startCash = 100.0;
    r.startVault = 100;
    BotDay a;
    a.day = 1;
    a.level = 2;
    a.cash = 1350.0;
    a.vault = 1350;
    // In the order the day line prints them: D, W, L, LR, B, I. This day sums to 15 and the next
    // to 19, which gives the 34 customers of the summary.
    a.served = {12, 3, 0, 0, 0, 0};
    a.fees = 45;
    // Copying the first day carries its fees of 45 over, so day 2 reports them too.
    BotDay b = a;
    b.day = 2;
    b.level = 3;
    b.cash = 2210.5;
    b.vault = 2210;
    b.served = {9, 6, 2, 1, 1, 0};
    b.billsSettled = 475;
    r.days = {a, b};
    r.frames = 28000;
    // With 2 wall seconds this gives the speed of 233 times real time that the summary and the
    // JSON must show.
    r.gameSeconds = 466.0;
    r.wallSeconds = 2.0;
    r.finished = true;
    r.notes = {"stood in for something"};
    return r;
}

TEST(BotReport, ADayIsOneLineWithEveryFigure) {
    const BotRunReport r = TwoDays();
    // Whole cash prints without decimals; the second day's 2210.5 prints as 2210.50.
    EXPECT_EQ(FormatBotDay(r.days[0]),
              "day 1: level 2, cash 1350, vault 1350, served D 12 W 3 L 0 LR 0 B 0 I 0, fees 45, "
              "bills settled 0, gold bars 0, gold income 0, ATM fees 0");
    BotDay unpaid = r.days[1];
    unpaid.billsSettled = 0;
    // The bracketed unpaid amount appears in this line but not in the one above, where nothing is
    // unpaid.
    unpaid.billsUnpaid = 700;
    unpaid.goldBars = 2;
    unpaid.goldIncome = 12000;
    unpaid.atmFees = 35;
    EXPECT_EQ(FormatBotDay(unpaid),
              "day 2: level 3, cash 2210.50, vault 2210, served D 9 W 6 L 2 LR 1 B 1 I 0, fees 45, "
              "bills settled 0 (unpaid 700), gold bars 2, gold income 12000, ATM fees 35");
}

TEST(BotReport, ADayCountsSweepsAndRobberies) {
    BotDay d = TwoDays().days[0];
    // A day without sweeps or robberies leaves these parts out, as the previous test shows; here
    // both must appear between the bills and the gold.
    d.swept = 10;
    d.robberies = 1;
    d.stolen = 3500;
    EXPECT_EQ(FormatBotDay(d),
              "day 1: level 2, cash 1350, vault 1350, served D 12 W 3 L 0 LR 0 B 0 I 0, fees 45, "
              "bills settled 0, swept 10, robbed 1 (stolen 3500), gold bars 0, gold income 0, ATM "
              "fees 0");
    BotRunReport r = TwoDays();
    r.days[0] = d;
    const std::string json = BotReportJson(r);
    // This searches the raw text, so it also depends on the space the writer puts after each
    // colon.
    EXPECT_NE(json.find("\"swept\": 10"), std::string::npos) << json;
    EXPECT_NE(json.find("\"stolen\": 3500"), std::string::npos) << json;
}

TEST(BotReport, TheSummarySaysHowFarAndHowFast) {
    BotRunReport r = TwoDays();
    EXPECT_EQ(FormatBotSummary(r),
              "bot: 2 days, 34 customers served, cash 100 -> 2210.50, vault 100 -> 2210, level 1 "
              "-> 3; 28000 frames, 466.0 game s in 2.00 wall s (233x real time)");
    r.finished = false;
    r.stopReason = "day 3 ran too long";
    EXPECT_NE(FormatBotSummary(r).find("; stopped: day 3 ran too long"), std::string::npos);
    // No day played: the start is also the end.
    r.days.clear();
    // With no last day to read from, the end figures fall back on the start figures.
    EXPECT_NE(FormatBotSummary(r).find("cash 100 -> 100, vault 100 -> 100, level 1 -> 1"),
              std::string::npos);
}

TEST(BotReport, TheJsonHoldsTheSameFigures) {
    const Json j = Json::parse(BotReportJson(TwoDays()));
    EXPECT_EQ(j["seed"], 7);
    EXPECT_EQ(j["start"]["cash"], 100.0);
    ASSERT_EQ(j["days"].size(), 2u);
    EXPECT_EQ(j["days"][1]["day"], 2);
    EXPECT_EQ(j["days"][1]["served"]["L"], 2);
    // The second day alone, 9 + 6 + 2 + 1 + 1 + 0; the run's total below adds the first day's 15.
    EXPECT_EQ(j["days"][1]["servedTotal"], 19);
    EXPECT_EQ(j["days"][1]["billsSettled"], 475);
    EXPECT_EQ(j["servedTotal"], 34);
    EXPECT_DOUBLE_EQ(j["speedup"].get<double>(), 233.0);
    EXPECT_EQ(j["finished"], true);
    EXPECT_EQ(j["notes"][0], "stood in for something");
}

// Every label of one class of ticks in the chart, in order.
std::vector<std::string> Labels(const std::string& svg, const std::string& cls) {
    std::vector<std::string> out;
    const std::string mark = "class=\"" + cls + "\"";
    // Each search resumes one character past the last match; starting at the match itself would
    // find it for ever.
    for (std::size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
        // The label runs from the end of the opening tag to the next tag, so the element must hold
        // plain text only.
        const std::size_t open = svg.find('>', at) + 1;
        out.push_back(svg.substr(open, svg.find('<', open) - open));
    }
    return out;
}

// The attributes of the polyline with this class.
std::string LineOf(const std::string& svg, const std::string& cls) {
    const std::size_t at = svg.find("<polyline class=\"" + cls + "\"");
    // An empty result means there is no such line; callers assert on that before they cut the
    // string up.
    if (at == std::string::npos) return "";
    // Stops at the points, so only attributes written before them can be checked.
    return svg.substr(at, svg.find("points=", at) - at);
}

TEST(BotReport, TheOnboardingStepsCarryTheirGameTimeInTextAndJson) {
    BotRunReport r = TwoDays();
    EXPECT_EQ(FormatBotSteps(r), "") << "no step seen, no line";
    r.steps = {{0, 0.0, 1, "10:00 AM"}, {1, 0.3, 1, "10:00 AM"}, {21, 461.64, 2, "08:18 PM"}};
    // The text rounds to a tenth of a second, 461.64 to 461.6, while the JSON below keeps the full
    // value.
    EXPECT_EQ(FormatBotSteps(r),
              "onboarding: step 0 at 0.0 s (day 1 10:00 AM), step 1 at 0.3 s (day 1 10:00 AM), "
              "step 21 at 461.6 s (day 2 08:18 PM)");
    const Json j = Json::parse(BotReportJson(r));
    ASSERT_EQ(j["onboardingSteps"].size(), 3u);
    EXPECT_EQ(j["onboardingSteps"][2]["step"], 21);
    EXPECT_DOUBLE_EQ(j["onboardingSteps"][2]["gameSeconds"].get<double>(), 461.64);
    EXPECT_EQ(j["onboardingSteps"][2]["day"], 2);
    EXPECT_EQ(j["onboardingSteps"][2]["clock"], "08:18 PM");
}

TEST(BotReport, RoundTicksAreOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double lo, hi;
        std::vector<double> ticks;
    };
    // The first row shows the pattern: 7582 over 5 is 1516, the next round step is 2000, and the
    // ticks run on to 8000 to cover the end. A low end is covered the same way, so -300 starts at
    // -500.
    const Case cases[] = {
        {0.0, 7582.0, {0, 2000, 4000, 6000, 8000}},
        {0.0, 5686.0, {0, 2000, 4000, 6000}},
        {0.0, 1.8, {0, 0.5, 1, 1.5, 2}},
        {0.0, 1.0, {0, 0.2, 0.4, 0.6, 0.8, 1}},
        {-300.0, 1200.0, {-500, 0, 500, 1000, 1500}},
        {0.0, 100.0, {0, 20, 40, 60, 80, 100}},
        {12.0, 13.0, {12, 12.2, 12.4, 12.6, 12.8, 13}},
        {0.0, 2.5e9, {0, 5e8, 1e9, 1.5e9, 2e9, 2.5e9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lo << " to " << c.hi);
        // The 5 is a goal and not an exact count: these rows get from four to six ticks.
        const std::vector<double> ticks = RoundTicks(c.lo, c.hi, 5);
        // Fatal on a mismatch, because the loop below indexes both lists by the same i.
        ASSERT_EQ(ticks.size(), c.ticks.size());
        // Steps such as 0.2 have no exact binary form, hence the tolerance. Near 2.5e9
        // neighbouring doubles lie further apart than 1e-9, so those ticks must match exactly.
        for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9);
    }
}

TEST(BotReport, ThePlotKeepsEqualCashAndVaultApartAndLabelsRoundNumbers) {
    BotRunReport r = TwoDays();
    // Cash and vault are equal at the start and on both days, so the two lines lie exactly on top
    // of each other.
    r.startCash = 1137.0;
    r.startVault = 1137;
    r.days[0].cash = 5686.0;
    r.days[0].vault = 5686;
    r.days[1].cash = 7582.0;
    r.days[1].vault = 7582;
    const std::string svg = BotReportSvg(r);

    const std::string cash = LineOf(svg, "cash");
    const std::string vault = LineOf(svg, "vault");
    // Must be fatal: substr on an empty string with a failed find would throw.
    ASSERT_NE(cash, "");
    ASSERT_NE(vault, "");
    // Compared from the stroke onwards because the class names before it differ anyway and would
    // make the check pass on identical drawing.
    EXPECT_NE(cash.substr(cash.find("stroke=")), vault.substr(vault.find("stroke=")))
        << "drawn alike, one hides the other";
    EXPECT_NE(vault.find("stroke-dasharray"), std::string::npos);
    EXPECT_NE(cash.find("stroke-width=\"6.0\""), std::string::npos) << "a wide band under it";
    // The legend shows each line as drawn, names and all.
    std::size_t samples = 0;
    for (std::size_t at = svg.find("class=\"legend\""); at != std::string::npos;
         at = svg.find("class=\"legend\"", at + 1))
        ++samples;
    // One sample each for cash, vault and level.
    EXPECT_EQ(samples, 3u);
    EXPECT_NE(svg.find(">cash</text>"), std::string::npos);
    EXPECT_NE(svg.find(">vault</text>"), std::string::npos);

    EXPECT_EQ(Labels(svg, "money-tick"),
              (std::vector<std::string>{"0", "2000", "4000", "6000", "8000"}));
    EXPECT_EQ(Labels(svg, "level-tick"), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    // The start takes place 0 on the axis, so two days give three labels.
    EXPECT_EQ(Labels(svg, "day-tick"), (std::vector<std::string>{"0", "1", "2"}));
}

TEST(BotReport, ThePlotDrawsCashVaultAndLevelThroughTheDays) {
    const std::string svg = BotReportSvg(TwoDays());
    // Searching backwards from position 0 can match only at the very beginning, so this checks
    // that the text starts with the tag.
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    std::size_t lines = 0;
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
         at = svg.find("<polyline", at + 1)) {
        ++lines;
        // The start and each day: three points.
        const std::size_t open = svg.find("points=\"", at) + 8;
        const std::string points = svg.substr(open, svg.find('"', open) - open);
        // Each point is written as x,y with one comma, so counting commas counts points.
        EXPECT_EQ(std::count(points.begin(), points.end(), ','), 3) << points;
    }
    EXPECT_EQ(lines, 3u);
    // Without a day it still draws the start, and nothing divides by zero.
    BotRunReport none = TwoDays();
    // No days and no money leave the day and money ranges without any width, the case where
    // scaling could divide by zero and print nan or inf.
    none.days.clear();
    none.startCash = 0.0;
    none.startVault = 0;
    const std::string empty = BotReportSvg(none);
    EXPECT_EQ(empty.find("nan"), std::string::npos);
    EXPECT_EQ(empty.find("inf"), std::string::npos);
}

}  // namespace
}  // namespace vk
