/*
 * Turns a finished or stopped bot run into text lines and one JSON document. Each formatter reads
 * a BotDay or BotRunReport and changes nothing, so they can be called in any order. The daily
 * totals are summed from the served arrays on demand, and the text and JSON forms share those sums
 * and the same department labels. Optional facts such as a hash are left out when empty, so their
 * absence means they were not recorded.
 */
#include "sim/bot/bot_report.h"

#include <cmath>
#include <cstdio>
#include <numeric>

#include "platform/base/json.h"

namespace vk {
namespace {

// Whole amounts print without decimals and others with two: 1350 gives "1350", 12.5 gives "12.50".
// The isfinite test comes first so that infinities and NaN take the second branch, as do whole
// values from 1e15 up.
std::string Cash(double v) {
    char buf[48];
    if (std::isfinite(v) && std::floor(v) == v && std::abs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", v);
    }
    return buf;
}

}  // namespace

// The labels double as the keys of the JSON "served" object, so they must stay distinct or one
// department would overwrite another. An index outside 0 to 5 gives "?" instead of reading past
// the table.
const char* BotDepartmentLabel(int index) {
    static const char* labels[kBotDepartments] = {"D", "W", "L", "LR", "B", "I"};
    return index >= 0 && index < kBotDepartments ? labels[index] : "?";
}

int BotDay::Served() const {
    return std::accumulate(served.begin(), served.end(), 0);
}

int BotRunReport::Served() const {
    int n = 0;
    for (const BotDay& d : days) n += d.Served();
    return n;
}

// A run that stopped before its wall time was measured has wallSeconds 0 and reports 0 here, which
// avoids a division by zero.
double BotRunReport::Speedup() const {
    return wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}

std::string FormatBotDay(const BotDay& d) {
    std::string line = "day " + std::to_string(d.day) + ": level " + std::to_string(d.level) +
                       ", cash " + Cash(d.cash) + ", vault " + std::to_string(d.vault) + ", served";
    for (int i = 0; i < kBotDepartments; ++i) {
        line += std::string(" ") + BotDepartmentLabel(i) + " " +
                std::to_string(d.served[static_cast<std::size_t>(i)]);
    }
    line +=
        ", fees " + std::to_string(d.fees) + ", bills settled " + std::to_string(d.billsSettled);
    // The debt, sweeping and robbery parts appear only when above zero, which keeps an uneventful
    // day's line short. The stolen sum hangs on the robbery count, so it is not printed for a day
    // with no robberies.
    if (d.billsUnpaid > 0) line += " (unpaid " + std::to_string(d.billsUnpaid) + ")";
    if (d.swept > 0) line += ", swept " + std::to_string(d.swept);
    if (d.robberies > 0)
        line += ", robbed " + std::to_string(d.robberies) + " (stolen " + std::to_string(d.stolen) +
                ")";
    line += ", gold bars " + std::to_string(d.goldBars) + ", gold income " +
            std::to_string(d.goldIncome) + ", ATM fees " + std::to_string(d.atmFees);
    if (!d.hash.empty()) line += ", hash " + d.hash;
    return line;
}

std::string FormatBotSummary(const BotRunReport& r) {
    char speed[96];
    std::snprintf(speed, sizeof speed, "%lld frames, %.1f game s in %.2f wall s (%.0fx real time)",
                  static_cast<long long>(r.frames), r.gameSeconds, r.wallSeconds, r.Speedup());
    std::string s = "bot: " + std::to_string(r.days.size()) + " day" +
                    (r.days.size() == 1 ? "" : "s") + ", " + std::to_string(r.Served()) +
                    " customers served, cash " + Cash(r.startCash);
    // The closing values come from the last completed day. With no such day the start values are
    // repeated, so a run that ended early reads "cash 500 -> 500" and the empty vector is not
    // touched.
    const BotDay* last = r.days.empty() ? nullptr : &r.days.back();
    s += " -> " + Cash(last ? last->cash : r.startCash) + ", vault " +
         std::to_string(r.startVault) + " -> " + std::to_string(last ? last->vault : r.startVault) +
         ", level " + std::to_string(r.startLevel) + " -> " +
         std::to_string(last ? last->level : r.startLevel) + "; " + speed;
    if (!r.finished) s += "; stopped: " + r.stopReason;
    return s;
}

std::string FormatBotSteps(const BotRunReport& r) {
    std::string s;
    for (const BotStepReached& st : r.steps) {
        char at[128];
        std::snprintf(at, sizeof at, "step %d at %.1f s (day %d %s)", st.step, st.gameSeconds,
                      st.day, st.clock.c_str());
        // The empty string marks the first step, which gets the heading; later ones get a comma.
        // With no steps the loop does not run and the result stays empty, without a heading.
        s += (s.empty() ? "onboarding: " : ", ") + std::string(at);
    }
    return s;
}

// Unlike the day line, the zero counts are written too, so a reader finds the same keys in each
// day apart from the optional hash. Line and RunBotSeeds look up "finished", "stopReason", "days",
// "servedTotal", "gameSeconds", "speedup" and "hash" by these names in the report files they read,
// and a missing key there falls back to a default.
std::string BotReportJson(const BotRunReport& r) {
    Json days = Json::array();
    for (const BotDay& d : r.days) {
        Json served = Json::object();
        for (int i = 0; i < kBotDepartments; ++i) {
            served[BotDepartmentLabel(i)] = d.served[static_cast<std::size_t>(i)];
        }
        Json day{{"day", d.day},
                 {"level", d.level},
                 {"cash", d.cash},
                 {"vault", d.vault},
                 {"served", served},
                 {"servedTotal", d.Served()},
                 {"fees", d.fees},
                 {"billsSettled", d.billsSettled},
                 {"swept", d.swept},
                 {"robberies", d.robberies},
                 {"stolen", d.stolen},
                 {"billsUnpaid", d.billsUnpaid},
                 {"goldBars", d.goldBars},
                 {"goldIncome", d.goldIncome},
                 {"atmFees", d.atmFees},
                 {"frames", d.frames},
                 {"wallSeconds", d.wallSeconds}};
        if (!d.hash.empty()) day["hash"] = d.hash;
        days.push_back(std::move(day));
    }
    Json steps = Json::array();
    for (const BotStepReached& st : r.steps) {
        steps.push_back(Json{{"step", st.step},
                             {"gameSeconds", st.gameSeconds},
                             {"day", st.day},
                             {"clock", st.clock}});
    }
    Json doc{{"seed", r.seed},
             {"start", Json{{"day", r.startDay},
                            {"level", r.startLevel},
                            {"cash", r.startCash},
                            {"vault", r.startVault}}},
             {"days", days},
             {"servedTotal", r.Served()},
             {"frames", r.frames},
             {"gameSeconds", r.gameSeconds},
             {"wallSeconds", r.wallSeconds},
             {"speedup", r.Speedup()},
             {"finished", r.finished},
             {"stopReason", r.stopReason},
             {"notes", r.notes},
             {"onboardingSteps", steps}};
    if (!r.hash.empty()) doc["hash"] = r.hash;
    return doc.dump(2) + "\n";
}

}  // namespace vk
