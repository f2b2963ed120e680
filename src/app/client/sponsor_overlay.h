#pragma once

namespace vk {

class HudFonts;
class LocalSponsorService;

// The local sponsor break of the rewarded-video service, drawn over the game while it runs:
// a banner, the seconds left until the reward, and a close button (closing early grants
// nothing). Returns true while the break covers the screen, so the game gets no input.
bool DrawSponsorBreak(LocalSponsorService& service, const HudFonts& fonts, float width,
                      float height, double time);

}  // namespace vk
