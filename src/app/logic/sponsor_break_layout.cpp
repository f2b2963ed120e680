/*
 * Places the sponsor break's parts for a given screen size and answers what goes with them:
 * presses, countdown text and progress. Each result depends on the arguments alone, so drawing and
 * press tests agree as long as both use the same layout.
 */
#include "app/logic/sponsor_break_layout.h"

#include <algorithm>
#include <cmath>

namespace vk {

SponsorBreakLayout LayOutSponsorBreak(float width, float height) {
    SponsorBreakLayout l;
    const float s = CanvasScale(width, height);
    l.scale = s;
    const float cx = width * 0.5f;
    const float cy = height * 0.42f;
    l.title = {cx - 700 * s, cy - 110 * s, 1400 * s, 90 * s};
    l.line = {cx - 700 * s, cy - 10 * s, 1400 * s, 70 * s};
    l.countdown = {cx - 700 * s, cy + 90 * s, 1400 * s, 70 * s};
    l.bar = {cx - 400 * s, cy + 180 * s, 800 * s, 16 * s};
    l.close = {width - 300 * s, 40 * s, 260 * s, 84 * s};
    l.note = {width - 660 * s, 40 * s + 90 * s, 620 * s, 40 * s};
    l.spinX = cx;
    l.spinY = cy + 300 * s;
    l.spinRadius = 46 * s;
    return l;
}

bool PressClosesBreak(const SponsorBreakLayout& layout, float x, float y) {
    // A default-made layout has a close width of 0, so nothing closes before the break is laid
    // out.
    return layout.close.width > 0.0f && layout.close.Contains(x, y);
}

std::string BreakCountdownText(float remaining) {
    const float r = std::isfinite(remaining) ? std::max(remaining, 0.0f) : 0.0f;
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(r))) + " s";
}

float BreakDone(float remaining, float length) {
    // Written as a negated test so that a NaN length also counts as done.
    if (!(length > 0.0f) || !std::isfinite(remaining)) return 1.0f;
    return 1.0f - std::clamp(remaining / length, 0.0f, 1.0f);
}

}  // namespace vk
