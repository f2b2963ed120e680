#include "app/client/sponsor_overlay.h"

#include <cmath>
#include <cstdio>

#include <imgui.h>

#include "app/client/hud_fonts.h"
#include "app/client/hud_renderer.h"
#include "platform/ui/ui_enums.h"
#include "platform/video/local_sponsor_service.h"

namespace vk {

bool DrawSponsorBreak(LocalSponsorService& service, const HudFonts& fonts, float width,
                      float height, double time) {
    if (!service.IsShowing()) return false;
    const float scale = std::min(width / 1920.0f, height / 1080.0f);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(width, height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.03f, 0.04f, 0.07f, 0.94f));
    ImGui::Begin("##sponsor", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImDrawList& d = *ImGui::GetWindowDrawList();

    // A slowly turning ring under the bar, so the break visibly runs.
    const float cx = width * 0.5f;
    const float cy = height * 0.42f;
    const float r = 46.0f * scale;
    const float spin = static_cast<float>(time * 2.0);
    for (int i = 0; i < 8; ++i) {
        const float a = spin + static_cast<float>(i) * 0.785398f;
        d.AddCircleFilled(ImVec2(cx + std::cos(a) * r, cy + 300.0f * scale + std::sin(a) * r),
                          9.0f * scale, IM_COL32(255, 205, 80, 60 + i * 24), 16);
    }
    const ScreenRect title{cx - 700 * scale, cy - 110 * scale, 1400 * scale, 90 * scale};
    DrawTextBlock(d, fonts, "Sponsor break", 72 * scale, true, title, TextAlign::Center,
                  IM_COL32(255, 214, 90, 255));
    const ScreenRect line{cx - 700 * scale, cy - 10 * scale, 1400 * scale, 70 * scale};
    DrawTextBlock(d, fonts, "Vaultkeeper Savings Club: every coin counts.", 40 * scale, false, line,
                  TextAlign::Center, IM_COL32(235, 235, 240, 255));

    char left[64];
    std::snprintf(left, sizeof left, "Reward in %d s",
                  static_cast<int>(std::ceil(service.BreakRemaining())));
    const ScreenRect countdown{cx - 700 * scale, cy + 90 * scale, 1400 * scale, 70 * scale};
    DrawTextBlock(d, fonts, left, 48 * scale, true, countdown, TextAlign::Center,
                  IM_COL32(140, 230, 150, 255));
    const float total = std::max(service.breakSeconds(), 0.01f);
    const float done = 1.0f - std::clamp(service.BreakRemaining() / total, 0.0f, 1.0f);
    const ImVec2 barA(cx - 400 * scale, cy + 180 * scale);
    d.AddRectFilled(barA, ImVec2(cx + 400 * scale, barA.y + 16 * scale), IM_COL32(40, 44, 56, 255),
                    8 * scale);
    d.AddRectFilled(barA, ImVec2(barA.x + 800 * scale * done, barA.y + 16 * scale),
                    IM_COL32(90, 200, 110, 255), 8 * scale);

    const ImVec2 closeSize(260 * scale, 84 * scale);
    ImGui::SetCursorPos(ImVec2(width - closeSize.x - 40 * scale, 40 * scale));
    ImGui::PushFont(fonts.Pick(34 * scale, true));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.35f, 0.37f, 0.42f, 1.0f));
    if (ImGui::Button("Close", closeSize)) service.CloseEarly();
    ImGui::PopStyleColor();
    ImGui::PopFont();
    const ScreenRect note{width - 620 * scale - 40 * scale, 40 * scale + closeSize.y + 6 * scale,
                          620 * scale, 40 * scale};
    DrawTextBlock(d, fonts, "Closing now gives no reward", 26 * scale, false, note,
                  TextAlign::Right, IM_COL32(200, 200, 205, 220));
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    return true;
}

}  // namespace vk
