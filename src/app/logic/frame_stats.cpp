/*
 * Collects per-frame timings and turns them into means, percentiles and one-line reports.
 * FrameStats holds a ring of recent frames and works its figures out on request, while
 * HudCostStats keeps only running sums. ShareDrawing splits one frame's drawing time between the
 * HUD and the 3D view, and shares with HudCostStats the rule that unusable clock readings count as
 * zero.
 */
#include "app/logic/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace vk {

double FrameSplit::total() const {
    double t = 0.0;
    for (double v : ms) t += v;
    return t;
}

const char* FramePartName(FramePart part) {
    switch (part) {
        case FramePart::Update:
            return "update";
        case FramePart::World:
            return "3D";
        case FramePart::Hud:
            return "HUD";
        case FramePart::Other:
            break;
    }
    return "other";
}

void FrameStats::SetKeep(std::size_t frames) {
    keep_ = std::max<std::size_t>(frames, 1);
    // The ring must start empty, because next_ and the stored count only make sense for the old
    // size.
    Clear();
}

void FrameStats::Add(const FrameSplit& frame) {
    if (frames_.size() < keep_) {
        frames_.push_back(frame);
    } else {
        // Once full, next_ points at the oldest frame. With room for 3, the fourth frame replaces
        // slot 0 and next_ becomes 1.
        frames_[next_] = frame;
        next_ = (next_ + 1) % keep_;
    }
}

FrameSplit FrameStats::Mean() const {
    FrameSplit mean;
    if (frames_.empty()) return mean;
    for (const FrameSplit& f : frames_) {
        for (std::size_t i = 0; i < kFrameParts; ++i) mean.ms[i] += f.ms[i];
    }
    for (double& v : mean.ms) v /= static_cast<double>(frames_.size());
    return mean;
}

double FrameStats::TotalPercentile(double p) const {
    if (frames_.empty()) return 0.0;
    std::vector<double> totals;
    totals.reserve(frames_.size());
    for (const FrameSplit& f : frames_) totals.push_back(f.total());
    std::sort(totals.begin(), totals.end());
    const double clamped = std::clamp(p, 0.0, 1.0);
    // Nearest rank, with no interpolation: for 10 frames, p = 0.5 gives rank 5 and index 4, and p
    // = 0.95 gives rank 10 and index 9. Rank 0 is moved to the smallest total.
    const auto i =
        static_cast<std::size_t>(std::ceil(clamped * static_cast<double>(totals.size())));
    return totals[std::min(i == 0 ? 0 : i - 1, totals.size() - 1)];
}

std::string FrameStats::Summary() const {
    const FrameSplit m = Mean();
    char buf[224];
    std::snprintf(buf, sizeof buf,
                  "update %.2f ms, 3D %.2f ms, HUD %.2f ms, other %.2f ms, frame %.2f ms (median "
                  "%.2f ms, p95 %.2f ms)",
                  m.ms[0], m.ms[1], m.ms[2], m.ms[3], m.total(), TotalPercentile(0.5),
                  TotalPercentile(0.95));
    return buf;
}

namespace {

// A clock reading as a duration: a broken one (negative, not a number) counts as nothing.
double Ms(double v) {
    return std::isfinite(v) ? std::max(v, 0.0) : 0.0;
}

}  // namespace

DrawShare ShareDrawing(const DrawClock& c) {
    const auto ms = Ms;
    const double wait = ms(c.waitMs);
    const double hudRaster = std::min(ms(c.hudRasterMs), wait);
    DrawShare share;
    const double draw = ms(c.drawMs);
    // With draw 10, build 1, submit 0.5, raster 2 and wait 1.5, rasterising is cut to 1.5, the HUD
    // gets 3 and the 3D view 7. The cap at the drawing time keeps the 3D share from going
    // negative.
    share.hudMs = std::min(ms(c.hudBuildMs) + ms(c.hudSubmitMs) + hudRaster, draw);
    share.worldMs = draw - share.hudMs;
    return share;
}

void HudCostStats::Add(const DrawClock& c, int vertices, int widgets, int built) {
    ++frames_;
    buildMs_ += Ms(c.hudBuildMs);
    submitMs_ += Ms(c.hudSubmitMs);
    rasterMs_ += std::min(Ms(c.hudRasterMs), Ms(c.waitMs));
    vertices_ += std::max(vertices, 0);
    widgets_ += std::max(widgets, 0);
    built_ += std::clamp(built, 0, std::max(widgets, 0));
}

std::string HudCostStats::Summary() const {
    // Dividing by 1 when no frame was added makes the report read zeros.
    const double n = frames_ > 0 ? static_cast<double>(frames_) : 1.0;
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "HUD: building %.2f ms, handing over %.2f ms, rasterising %.2f ms; %.0f "
                  "vertices, %.1f of %.0f widgets built anew",
                  buildMs_ / n, submitMs_ / n, rasterMs_ / n, vertices_ / n, built_ / n,
                  widgets_ / n);
    return buf;
}

}  // namespace vk
