#pragma once

namespace vk {

class HudFonts;
class RewardedVideoService;

// The sponsor break of the rewarded-video service, drawn over the game while it shows: a
// banner, the seconds left until the reward, and a close button (closing early grants
// nothing; presses reach it through PressClosesBreak). Returns true while the break covers
// the screen, so the game gets no input.
bool DrawSponsorBreak(RewardedVideoService& service, const HudFonts& fonts, float width,
                      float height, double time);

}  // namespace vk
