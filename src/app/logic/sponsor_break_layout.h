#pragma once

#include <string>

#include "platform/ui/ui_layout.h"

namespace vk {

// Where the sponsor break's parts lie on a screen of w x h pixels: the banner, the line under
// it, the countdown, the progress bar and the close button with its note. The window draws
// from this and tests presses against the same close button, so a click from a script or a
// mouse closes what the picture shows.
struct SponsorBreakLayout {
    float scale = 0.0f;
    ScreenRect title, line, countdown, bar, close, note;
    float spinX = 0.0f, spinY = 0.0f, spinRadius = 0.0f;
};

SponsorBreakLayout LayOutSponsorBreak(float width, float height);
// Whether a press at (x, y) lands on the close button.
bool PressClosesBreak(const SponsorBreakLayout& layout, float x, float y);
// "Reward in 8 s": whole seconds, rounded up, never below 0.
std::string BreakCountdownText(float remaining);
// How much of the break has run, 0 to 1 (a break of no length has run).
float BreakDone(float remaining, float length);

}  // namespace vk
