// The SVG chart of a bot run: cash and vault on the left scale, the level on the right one.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/bot/bot_report.h"

namespace vk {
namespace {

// Turns a finished run's report into one SVG string and touches no state outside it. BotReportSvg
// copies the report into parallel vectors, has RoundTicks and WholeTicks choose the axis ticks,
// and takes each Scale from the ends of those ticks, so the ticks must come first. The values then
// become pixel positions, which Polyline and Marker write out in a Style. SVG paints in document
// order, so grid, series and legend are appended from back to front.
constexpr double kWidth = 720.0;
constexpr double kHeight = 360.0;
// The margins hold the text outside the plot: tick labels left and right, title and legend above,
// day labels below. They leave a plot from x 70 to 660 and y 56 to 310.
constexpr double kLeft = 70.0;
constexpr double kRightMargin = 60.0;
constexpr double kTop = 56.0;
constexpr double kBottom = 50.0;

// One decimal is enough for pixel positions and keeps the text short. snprintf cuts a number too
// long for the buffer instead of writing past it.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A tick's label: as few digits as the step needs ("2000", "0.5", "1.5").
std::string TickLabel(double v, double step) {
    // Multiplies the step by ten until it is whole, counting the turns: 0.5 becomes 5 after one
    // turn, so one decimal; 2000 needs none. The cap of six ends the loop for a step that never
    // gets close enough to a whole number.
    int decimals = 0;
    for (double s = step; decimals < 6 && std::fabs(s - std::round(s)) > 1e-9; s *= 10.0)
        ++decimals;
    if (std::fabs(v) < step * 1e-9) v = 0.0;  // no "-0"
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Maps a value to a height. SVG's y grows downward, so `lo` lands on `bottom` and `hi` on `top`.
// The two must differ, since At divides by their distance.
struct Scale {
    double lo = 0.0;
    double hi = 1.0;
    double At(double v, double top, double bottom) const {
        return bottom - (v - lo) / (hi - lo) * (bottom - top);
    }
};

// A scale whose ends are the first and last of its round ticks.
Scale RoundScale(const std::vector<double>& ticks) {
    // `ticks` must not be empty: front() and back() are read unchecked.
    return {ticks.front(), ticks.back()};
}

// Round ticks from 0 to at least `hi` that never fall between two whole numbers.
std::vector<double> WholeTicks(double hi, int most) {
    std::vector<double> ticks = RoundTicks(0.0, hi, most);
    // A step below 1 would label half days or half levels. For hi = 3 and most = 10 RoundTicks
    // steps by 0.5, and this rebuilds the list as 0, 1, 2, 3. The count still fits `most`, because
    // at most that many steps, each under 1, reached the old end.
    if (ticks.size() > 1 && ticks[1] - ticks[0] < 1.0) {
        const double last = std::ceil(ticks.back());
        ticks.clear();
        for (double t = 0.0; t <= last; t += 1.0) ticks.push_back(t);
    }
    return ticks;
}

// How a series is drawn: equal cash and vault must still read as two lines.
struct Style {
    // Written into the XML unescaped, so it must hold no "<" or "&". Its first five characters
    // also become the polyline's class.
    const char* name;
    const char* colour;
    double width;
    const char* dash;  // empty for solid
    double opacity;
    bool squares;  // square markers instead of dots
};

constexpr Style kCash{"cash", "#1f77b4", 6.0, "", 0.45, false};
constexpr Style kVault{"vault", "#2ca02c", 2.0, "7 4", 1.0, true};
constexpr Style kLevel{"level (right scale)", "#d62728", 2.0, "", 1.0, false};

std::string Stroke(const Style& st) {
    std::string s = "fill=\"none\" stroke=\"" + std::string(st.colour) + "\" stroke-width=\"" +
                    Num(st.width) + "\" stroke-opacity=\"" + Num(st.opacity) + "\"";
    if (*st.dash) s += " stroke-dasharray=\"" + std::string(st.dash) + "\"";
    return s;
}

std::string Marker(const Style& st, double x, double y) {
    if (st.squares) {
        return "<rect x=\"" + Num(x - 3) + "\" y=\"" + Num(y - 3) +
               "\" width=\"6\" height=\"6\" fill=\"white\" stroke=\"" + st.colour + "\"/>\n";
    }
    return "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"3\" fill=\"" + st.colour +
           "\"/>\n";
}

// `ys` is indexed by the size of `xs`, so it needs at least as many entries. The markers follow
// the line in order to lie on top of it.
std::string Polyline(const std::vector<double>& xs, const std::vector<double>& ys,
                     const Style& st) {
    std::string pts;
    for (std::size_t i = 0; i < xs.size(); ++i) pts += Num(xs[i]) + "," + Num(ys[i]) + " ";
    std::string s = "<polyline class=\"" + std::string(st.name).substr(0, 5) + "\" " + Stroke(st) +
                    " points=\"" + pts + "\"/>\n";
    for (std::size_t i = 0; i < xs.size(); ++i) s += Marker(st, xs[i], ys[i]);
    return s;
}

}  // namespace

// An empty, reversed or NaN range gets two ticks one apart, so a finite `lo` still yields a scale
// with some width.
std::vector<double> RoundTicks(double lo, double hi, int most) {
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return {lo, lo + 1.0};
    most = std::max(most, 1);
    // The smallest step of 1, 2 or 5 times a power of ten that covers the range in `most` steps.
    const double rough = (hi - lo) / most;
    // Starting at the power of ten at or below `rough` skips no usable step, as anything smaller
    // than `rough` needs more than `most` steps. For 0 to 4300 in 5, `rough` is 860: steps 100,
    // 200 and 500 need 43, 22 and 9, then 1000 fits and gives 0 to 5000.
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (;;) {
        for (const double m : {1.0, 2.0, 5.0}) {
            step = m * power;
            // The 1e-9 absorbs division error, so an end that already lies on a tick does not gain
            // another step.
            if (std::ceil(hi / step - 1e-9) - std::floor(lo / step + 1e-9) <= most) {
                std::vector<double> ticks;
                const long first = static_cast<long>(std::floor(lo / step + 1e-9));
                const long last = static_cast<long>(std::ceil(hi / step - 1e-9));
                // Multiplying a whole index avoids the drift that repeated addition of the step
                // would build up.
                for (long k = first; k <= last; ++k) ticks.push_back(static_cast<double>(k) * step);
                return ticks;
            }
        }
        power *= 10.0;
    }
}

std::string BotReportSvg(const BotRunReport& r) {
    // Day 0 is where the run started, so one day still draws a line.
    std::vector<double> days{0.0}, cash{r.startCash}, vault{double(r.startVault)},
        level{double(r.startLevel)};
    for (std::size_t i = 0; i < r.days.size(); ++i) {
        days.push_back(double(i + 1));
        cash.push_back(r.days[i].cash);
        vault.push_back(r.days[i].vault);
        level.push_back(r.days[i].level);
    }
    // Cash and vault share one scale, so its ends come from both. Zero is kept in range, and the
    // top is at least 1 even when both stay at zero.
    const double most = std::max(*std::max_element(cash.begin(), cash.end()),
                                 *std::max_element(vault.begin(), vault.end()));
    const double least = std::min(*std::min_element(cash.begin(), cash.end()),
                                  *std::min_element(vault.begin(), vault.end()));
    const std::vector<double> moneyTicks = RoundTicks(std::min(0.0, least), std::max(1.0, most), 5);
    const Scale money = RoundScale(moneyTicks);
    // Levels and days are whole: no tick between two of them.
    const std::vector<double> levelTicks =
        WholeTicks(std::max(2.0, *std::max_element(level.begin(), level.end()) + 1.0), 5);
    const Scale lv = RoundScale(levelTicks);
    const std::vector<double> dayTicks = WholeTicks(std::max(1.0, double(r.days.size())), 10);
    const Scale dx = RoundScale(dayTicks);

    const double top = kTop, bottom = kHeight - kBottom, left = kLeft,
                 right = kWidth - kRightMargin;
    // Thirteen days get ticks 0 to 14 by 2, so day 13 lands at about x = 618, short of the right
    // edge.
    auto X = [&](double d) { return left + (d - dx.lo) / (dx.hi - dx.lo) * (right - left); };
    std::vector<double> xs, yc, yv, yl;
    for (std::size_t i = 0; i < days.size(); ++i) {
        xs.push_back(X(days[i]));
        yc.push_back(money.At(cash[i], top, bottom));
        yv.push_back(money.At(vault[i], top, bottom));
        yl.push_back(lv.At(level[i], top, bottom));
    }

    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) +
                    "\" height=\"" + Num(kHeight) + "\" viewBox=\"0 0 " + Num(kWidth) + " " +
                    Num(kHeight) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s += "<text x=\"" + Num(left) + "\" y=\"22\" font-size=\"15\">Vaultkeeper bot: seed " +
         std::to_string(r.seed) + ", " + std::to_string(r.days.size()) + " days</text>\n";
    // Axes and grid.
    s += "<line x1=\"" + Num(left) + "\" y1=\"" + Num(bottom) + "\" x2=\"" + Num(right) +
         "\" y2=\"" + Num(bottom) + "\" stroke=\"black\"/>\n";
    s += "<line x1=\"" + Num(left) + "\" y1=\"" + Num(top) + "\" x2=\"" + Num(left) + "\" y2=\"" +
         Num(bottom) + "\" stroke=\"black\"/>\n";
    s += "<line x1=\"" + Num(right) + "\" y1=\"" + Num(top) + "\" x2=\"" + Num(right) + "\" y2=\"" +
         Num(bottom) + "\" stroke=\"black\"/>\n";
    const double moneyStep = moneyTicks.size() > 1 ? moneyTicks[1] - moneyTicks[0] : 1.0;
    for (const double v : moneyTicks) {
        const double y = money.At(v, top, bottom);
        s += "<line x1=\"" + Num(left) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(right) +
             "\" y2=\"" + Num(y) + "\" stroke=\"#ddd\"/>\n";
        s += "<text class=\"money-tick\" x=\"" + Num(left - 6) + "\" y=\"" + Num(y + 4) +
             "\" text-anchor=\"end\">" + TickLabel(v, moneyStep) + "</text>\n";
    }
    for (const double l : levelTicks) {
        s += "<text class=\"level-tick\" x=\"" + Num(right + 6) + "\" y=\"" +
             Num(lv.At(l, top, bottom) + 4) + "\">" + TickLabel(l, 1.0) + "</text>\n";
    }
    const double dayStep = dayTicks.size() > 1 ? dayTicks[1] - dayTicks[0] : 1.0;
    for (const double d : dayTicks) {
        s += "<text class=\"day-tick\" x=\"" + Num(X(d)) + "\" y=\"" + Num(bottom + 16) +
             "\" text-anchor=\"middle\">" + TickLabel(d, dayStep) + "</text>\n";
    }
    s += "<text x=\"" + Num((left + right) / 2) + "\" y=\"" + Num(kHeight - 12) +
         "\" text-anchor=\"middle\">day</text>\n";
    // Cash as a wide pale band, vault as a dashed line with square marks over it: equal values
    // still show both.
    s += Polyline(xs, yc, kCash);
    s += Polyline(xs, yv, kVault);
    s += Polyline(xs, yl, kLevel);
    // Legend: a sample of each line as it is drawn.
    const Style* legend[] = {&kCash, &kVault, &kLevel};
    // Samples start at x = 80, 230 and 380, at y = 44 between title and plot. Sharing Stroke and
    // Marker with the series keeps the legend in step with any Style change.
    for (int i = 0; i < 3; ++i) {
        const Style& st = *legend[i];
        const double lx = left + 10 + i * 150;
        const double ly = top - 12;
        s += "<line class=\"legend\" x1=\"" + Num(lx) + "\" y1=\"" + Num(ly) + "\" x2=\"" +
             Num(lx + 28) + "\" y2=\"" + Num(ly) + "\" " + Stroke(st) + "/>\n";
        s += Marker(st, lx + 14, ly);
        s += "<text x=\"" + Num(lx + 34) + "\" y=\"" + Num(ly + 4) + "\">" + st.name + "</text>\n";
    }
    s += "</svg>\n";
    return s;
}

}  // namespace vk
