#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vk {

// The customer departments in the order the reports list them.
constexpr int kBotDepartments = 6;
// "D", "W", "L", "LR", "B", "I"
const char* BotDepartmentLabel(int index);

// One game day as the bot played it.
struct BotDay {
    int day = 0;    // the day number the day was played as
    int level = 0;  // at its end
    double cash = 0.0;
    int vault = 0;
    std::array<int, kBotDepartments> served{};
    int fees = 0;          // fees booked into the vault during the day
    int billsSettled = 0;  // the bills paid at the settlement
    int billsUnpaid = 0;   // the bill debt left ("billpayfirst") when they could not be
    int goldBars = 0;      // owned at its end
    int goldIncome = 0;    // the bars' income laid on the generated-cash table during the day
    int atmFees = 0;       // the ATM customers' fees booked during the day
    int swept = 0;         // dirty spots the bot swept
    int robberies = 0;
    int stolen = 0;  // what thieves took from the drawers and the hands
    std::int64_t frames = 0;
    double wallSeconds = 0.0;
    std::string hash;  // of what the game showed and kept as the day ended, when asked for

    int Served() const;
};

// When the run first saw an onboarding step.
struct BotStepReached {
    int step = 0;
    double gameSeconds = 0.0;  // since the run began
    int day = 0;
    std::string clock;  // the day clock's text then ("10:42 AM")
};

struct BotRunReport {
    std::uint64_t seed = 0;
    int startDay = 0;
    int startLevel = 0;
    double startCash = 0.0;
    int startVault = 0;
    std::vector<BotDay> days;
    std::int64_t frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    bool finished = false;              // every day asked for was played
    std::string stopReason;             // why not, when it was not
    std::vector<std::string> notes;     // what the bot stood in for or could not do
    std::vector<BotStepReached> steps;  // the onboarding's steps in the order reached
    std::string hash;                   // of the game as it was left and saved, when asked for

    int Served() const;
    // Game time over wall time.
    double Speedup() const;
};

// "day 3: level 2, cash 1350, vault 1350, served D 12 W 3 L 0 LR 0 B 0 I 0, fees 45, bills settled
// 0, gold bars 1, gold income 6000, ATM fees 120"; with ", hash 0123456789abcdef" when hashed
std::string FormatBotDay(const BotDay& d);
std::string FormatBotSummary(const BotRunReport& r);
// "onboarding: step 0 at 0.0 s (day 1 10:00 AM), step 1 at 0.3 s (day 1 10:00 AM), ..."; empty
// when no step was seen.
std::string FormatBotSteps(const BotRunReport& r);
// The same as one JSON document.
std::string BotReportJson(const BotRunReport& r);
// Axis ticks from at or below `lo` to at or above `hi`, at most `most` steps apart, each step 1, 2
// or 5 times a power of ten.
std::vector<double> RoundTicks(double lo, double hi, int most);
// Cash, vault and level over the days as an SVG line chart.
std::string BotReportSvg(const BotRunReport& r);

}  // namespace vk
