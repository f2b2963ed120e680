// The SVG chart of a bot run: cash and vault on the left scale, the level on the right one.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/bot/bot_report.h"

namespace vk {
namespace {

constexpr double kWidth = 720.0;
constexpr double kHeight = 360.0;
constexpr double kLeft = 70.0;
constexpr double kRightMargin = 60.0;
constexpr double kTop = 56.0;
constexpr double kBottom = 50.0;

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

struct Scale {
    double lo = 0.0;
    double hi = 1.0;
    double At(double v, double top, double bottom) const {
        return bottom - (v - lo) / (hi - lo) * (bottom - top);
    }
};

std::string Polyline(const std::vector<double>& xs, const std::vector<double>& ys,
                     const std::string& colour, bool dashed) {
    std::string pts;
    for (std::size_t i = 0; i < xs.size(); ++i) pts += Num(xs[i]) + "," + Num(ys[i]) + " ";
    std::string s = "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"";
    if (dashed) s += " stroke-dasharray=\"6 4\"";
    s += " points=\"" + pts + "\"/>\n";
    for (std::size_t i = 0; i < xs.size(); ++i) {
        s += "<circle cx=\"" + Num(xs[i]) + "\" cy=\"" + Num(ys[i]) + "\" r=\"3\" fill=\"" +
             colour + "\"/>\n";
    }
    return s;
}

}  // namespace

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
    Scale money;
    money.hi = std::max(1.0, std::max(*std::max_element(cash.begin(), cash.end()),
                                      *std::max_element(vault.begin(), vault.end())) *
                                 1.1);
    money.lo = std::min(0.0, std::min(*std::min_element(cash.begin(), cash.end()),
                                      *std::min_element(vault.begin(), vault.end())));
    Scale lv;
    lv.lo = 0.0;
    lv.hi = std::max(2.0, *std::max_element(level.begin(), level.end()) + 1.0);
    Scale dx;
    dx.lo = 0.0;
    dx.hi = std::max(1.0, double(r.days.size()));

    const double top = kTop, bottom = kHeight - kBottom, left = kLeft,
                 right = kWidth - kRightMargin;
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
    for (int i = 0; i <= 4; ++i) {
        const double v = money.lo + (money.hi - money.lo) * i / 4.0;
        const double y = money.At(v, top, bottom);
        s += "<line x1=\"" + Num(left) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(right) +
             "\" y2=\"" + Num(y) + "\" stroke=\"#ddd\"/>\n";
        s += "<text x=\"" + Num(left - 6) + "\" y=\"" + Num(y + 4) + "\" text-anchor=\"end\">" +
             std::to_string(static_cast<long long>(v)) + "</text>\n";
        const double l = lv.lo + (lv.hi - lv.lo) * i / 4.0;
        s += "<text x=\"" + Num(right + 6) + "\" y=\"" + Num(lv.At(l, top, bottom) + 4) + "\">" +
             Num(l) + "</text>\n";
    }
    for (std::size_t i = 0; i < days.size(); ++i) {
        s += "<text x=\"" + Num(xs[i]) + "\" y=\"" + Num(bottom + 16) +
             "\" text-anchor=\"middle\">" + std::to_string(i) + "</text>\n";
    }
    s += "<text x=\"" + Num((left + right) / 2) + "\" y=\"" + Num(kHeight - 12) +
         "\" text-anchor=\"middle\">day</text>\n";
    s += Polyline(xs, yc, "#1f77b4", false);
    s += Polyline(xs, yv, "#2ca02c", true);
    s += Polyline(xs, yl, "#d62728", false);
    // Legend.
    const char* names[] = {"cash", "vault", "level (right scale)"};
    const char* colours[] = {"#1f77b4", "#2ca02c", "#d62728"};
    for (int i = 0; i < 3; ++i) {
        const double lx = left + 10 + i * 150;
        s += "<rect x=\"" + Num(lx) + "\" y=\"" + Num(top - 14) +
             "\" width=\"12\" height=\"4\" fill=\"" + colours[i] + "\"/>\n";
        s +=
            "<text x=\"" + Num(lx + 16) + "\" y=\"" + Num(top - 9) + "\">" + names[i] + "</text>\n";
    }
    s += "</svg>\n";
    return s;
}

}  // namespace vk
