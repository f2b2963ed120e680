/*
 * Paints the whole sponsor break into ImGui's foreground draw list from a layout computed anew for
 * the current screen size. The service supplies the state and the remaining time; nothing here
 * changes it. Later shapes cover earlier ones, so the backdrop comes first and each label follows
 * its box.
 */
#include "app/client/sponsor_overlay.h"

#include <cmath>

#include <imgui.h>

#include "app/client/hud_fonts.h"
#include "app/client/hud_renderer.h"
#include "app/logic/sponsor_break_layout.h"
#include "platform/ui/ui_enums.h"
#include "platform/video/rewarded_video_service.h"

namespace vk {

bool DrawSponsorBreak(RewardedVideoService& service, const HudFonts& fonts, float width,
                      float height, double time) {
    if (!service.IsShowing()) return false;
    const SponsorBreakLayout l = LayOutSponsorBreak(width, height);
    const float s = l.scale;
    // In front of the HUD and the inspector's window alike.
    ImDrawList& d = *ImGui::GetForegroundDrawList();
    // Alpha 240 of 255 leaves the game only faintly visible behind.
    d.AddRectFilled(ImVec2(0, 0), ImVec2(width, height), IM_COL32(8, 10, 18, 240));

    // A slowly turning ring under the bar, so the break visibly runs.
    const float spin = static_cast<float>(time * 2.0);
    // Eight dots stand 45 degrees apart (0.785398 radians) and turn at 2 radians a second, one
    // round in about 3.1 seconds. Alpha climbs from 60 to 228 with i, so the brightest dot leads
    // and the others fade behind it.
    for (int i = 0; i < 8; ++i) {
        const float a = spin + static_cast<float>(i) * 0.785398f;
        d.AddCircleFilled(
            ImVec2(l.spinX + std::cos(a) * l.spinRadius, l.spinY + std::sin(a) * l.spinRadius),
            9.0f * s, IM_COL32(255, 205, 80, 60 + i * 24), 16);
    }
    DrawTextBlock(d, fonts, "Sponsor break", 72 * s, true, l.title, TextAlign::Center,
                  IM_COL32(255, 214, 90, 255));
    DrawTextBlock(d, fonts, "Vaultkeeper Savings Club: every coin counts.", 40 * s, false, l.line,
                  TextAlign::Center, IM_COL32(235, 235, 240, 255));
    DrawTextBlock(d, fonts, BreakCountdownText(service.BreakRemaining()), 48 * s, true, l.countdown,
                  TextAlign::Center, IM_COL32(140, 230, 150, 255));
    // The fraction scales the green bar over the grey one: 0.25 fills a quarter of the width.
    const float done = BreakDone(service.BreakRemaining(), service.BreakLength());
    const ImVec2 barA(l.bar.x, l.bar.y);
    d.AddRectFilled(barA, ImVec2(l.bar.x + l.bar.width, l.bar.y + l.bar.height),
                    IM_COL32(40, 44, 56, 255), 8 * s);
    d.AddRectFilled(barA, ImVec2(l.bar.x + l.bar.width * done, l.bar.y + l.bar.height),
                    IM_COL32(90, 200, 110, 255), 8 * s);

    // Only a picture of a button: it takes no input here, so the press test must use the same
    // layout rectangle.
    d.AddRectFilled(ImVec2(l.close.x, l.close.y),
                    ImVec2(l.close.x + l.close.width, l.close.y + l.close.height),
                    IM_COL32(90, 94, 108, 255), 12 * s);
    DrawTextBlock(d, fonts, "Close", 34 * s, true, l.close, TextAlign::Center,
                  IM_COL32(245, 245, 250, 255));
    DrawTextBlock(d, fonts, "Closing now gives no reward", 26 * s, false, l.note, TextAlign::Right,
                  IM_COL32(200, 200, 205, 220));
    return true;
}

}  // namespace vk
