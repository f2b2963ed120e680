// What the bot reports: the line a day, the summary, the JSON document and the SVG chart.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/base/json.h"
#include "sim/bot/bot_report.h"

namespace vk {
namespace {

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
    a.served = {12, 3, 0, 0, 0, 0};
    a.fees = 45;
    BotDay b = a;
    b.day = 2;
    b.level = 3;
    b.cash = 2210.5;
    b.vault = 2210;
    b.served = {9, 6, 2, 1, 1, 0};
    b.billsSettled = 475;
    r.days = {a, b};
    r.frames = 28000;
    r.gameSeconds = 466.0;
    r.wallSeconds = 2.0;
    r.finished = true;
    r.notes = {"stood in for something"};
    return r;
}

TEST(BotReport, ADayIsOneLineWithEveryFigure) {
    const BotRunReport r = TwoDays();
    EXPECT_EQ(FormatBotDay(r.days[0]),
              "day 1: level 2, cash 1350, vault 1350, served D 12 W 3 L 0 LR 0 B 0 I 0, fees 45, "
              "bills settled 0, gold bars 0, gold income 0, ATM fees 0");
    BotDay unpaid = r.days[1];
    unpaid.billsSettled = 0;
    unpaid.billsUnpaid = 700;
    unpaid.goldBars = 2;
    unpaid.goldIncome = 12000;
    unpaid.atmFees = 35;
    EXPECT_EQ(FormatBotDay(unpaid),
              "day 2: level 3, cash 2210.50, vault 2210, served D 9 W 6 L 2 LR 1 B 1 I 0, fees 45, "
              "bills settled 0 (unpaid 700), gold bars 2, gold income 12000, ATM fees 35");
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
    EXPECT_EQ(j["days"][1]["servedTotal"], 19);
    EXPECT_EQ(j["days"][1]["billsSettled"], 475);
    EXPECT_EQ(j["servedTotal"], 34);
    EXPECT_DOUBLE_EQ(j["speedup"].get<double>(), 233.0);
    EXPECT_EQ(j["finished"], true);
    EXPECT_EQ(j["notes"][0], "stood in for something");
}

TEST(BotReport, ThePlotDrawsCashVaultAndLevelThroughTheDays) {
    const std::string svg = BotReportSvg(TwoDays());
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    std::size_t lines = 0;
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
         at = svg.find("<polyline", at + 1)) {
        ++lines;
        // The start and each day: three points.
        const std::size_t open = svg.find("points=\"", at) + 8;
        const std::string points = svg.substr(open, svg.find('"', open) - open);
        EXPECT_EQ(std::count(points.begin(), points.end(), ','), 3) << points;
    }
    EXPECT_EQ(lines, 3u);
    // Without a day it still draws the start, and nothing divides by zero.
    BotRunReport none = TwoDays();
    none.days.clear();
    none.startCash = 0.0;
    none.startVault = 0;
    const std::string empty = BotReportSvg(none);
    EXPECT_EQ(empty.find("nan"), std::string::npos);
    EXPECT_EQ(empty.find("inf"), std::string::npos);
}

}  // namespace
}  // namespace vk
