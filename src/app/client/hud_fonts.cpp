/*
 * Finds the HUD's typeface files, loads them into ImGui's font atlas at three sizes, and paints
 * white discs into the same texture. Load fixes the order: LoadFaces registers the fonts, then
 * BakeDiscs reserves its rectangles, builds the atlas and writes into the finished pixels.
 * Afterwards Pick and DiscFor only read the tables those two filled.
 */
#include "app/client/hud_fonts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <imgui.h>

namespace vk {

std::string FindFontFile(const char* builtPath, const char* fileName) {
    std::error_code ec;
    // The error_code overloads keep an unreadable path from throwing; it counts as not found.
    if (builtPath && *builtPath && std::filesystem::exists(builtPath, ec)) return builtPath;
    const std::filesystem::path debian =
        std::filesystem::path("/usr/share/fonts/truetype/dejavu") / fileName;
    if (std::filesystem::exists(debian, ec)) return debian.string();
    return {};
}

void HudFonts::Load(const std::string& regularPath, const std::string& boldPath) {
    LoadFaces(regularPath, boldPath);
    BakeDiscs();
}

void HudFonts::LoadFaces(const std::string& regularPath, const std::string& boldPath) {
    ImGuiIO& io = ImGui::GetIO();
    // Each slot gets the built-in font first, so Pick has a usable font however early this method
    // returns.
    ImFont* builtIn = io.Fonts->AddFontDefault();
    for (int i = 0; i < kSizes; ++i) {
        regular_[i] = bold_[i] = builtIn;
    }
    if (regularPath.empty()) {
        note_ = "the DejaVu fonts are missing (fonts-dejavu-core); using the built-in font";
        return;
    }
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    for (int i = 0; i < kSizes; ++i) {
        ImFont* r = io.Fonts->AddFontFromFileTTF(regularPath.c_str(), sizes_[i], &config);
        if (!r) {
            note_ = "cannot read " + regularPath + "; using the built-in font";
            return;
        }
        regular_[i] = r;
        // Bold is optional: without it the regular face of the same size stands in, and the
        // fallback flag is still cleared.
        ImFont* b = boldPath.empty()
                        ? nullptr
                        : io.Fonts->AddFontFromFileTTF(boldPath.c_str(), sizes_[i], &config);
        bold_[i] = b ? b : r;
    }
    // The inspector and overlays use the small regular face.
    io.FontDefault = regular_[0];
    fallback_ = false;
}

void HudFonts::BakeDiscs() {
    // Rectangles have to be reserved before Build, which packs them together with the glyphs.
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    std::array<int, kDiscRadii.size()> ids{};
    for (std::size_t i = 0; i < kDiscRadii.size(); ++i) {
        const int side = 2 * kDiscRadii[i] + 2;  // a clear texel all round
        ids[i] = atlas.AddCustomRectRegular(side, side);
    }
    if (!atlas.Build()) return;
    unsigned char* pixels = nullptr;
    int texWidth = 0;
    int texHeight = 0;
    // These are the atlas's own RGBA pixels, so the discs reach the screen when the backend later
    // uploads this buffer.
    atlas.GetTexDataAsRGBA32(&pixels, &texWidth, &texHeight);
    if (!pixels || texWidth <= 0 || texHeight <= 0) return;
    for (std::size_t i = 0; i < kDiscRadii.size(); ++i) {
        if (ids[i] < 0) continue;
        const ImFontAtlasCustomRect& rect = *atlas.GetCustomRectByIndex(ids[i]);
        if (!rect.IsPacked()) continue;
        const int radius = kDiscRadii[i];
        const float centre = static_cast<float>(radius) + 1.0f;
        for (int y = 0; y < rect.Height; ++y) {
            for (int x = 0; x < rect.Width; ++x) {
                // The share of the texel inside the circle, over a one-texel edge.
                const float dx = static_cast<float>(x) + 0.5f - centre;
                const float dy = static_cast<float>(y) + 0.5f - centre;
                // Example for radius 4, centre 5: texel (2, 1) lies 4.30 from the centre, giving 4
                // - 4.30 + 0.5 = 0.20 and alpha 51. Texel (0, 4) lies 4.53 away and stays clear.
                const float cover = std::clamp(
                    static_cast<float>(radius) - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
                unsigned char* p = pixels + (static_cast<std::size_t>(rect.Y + y) *
                                                 static_cast<std::size_t>(texWidth) +
                                             static_cast<std::size_t>(rect.X + x)) *
                                                4;
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<unsigned char>(std::lround(cover * 255.0f));
            }
        }
        Disc& d = discs_[i];
        d.radius = static_cast<float>(radius);
        // Leaves out the clear border: a radius 4 disc has a 10 texel rectangle but spans 8 texels
        // here, exactly its diameter.
        d.uv0 = ImVec2((static_cast<float>(rect.X) + 1.0f) / static_cast<float>(texWidth),
                       (static_cast<float>(rect.Y) + 1.0f) / static_cast<float>(texHeight));
        d.uv1 = ImVec2(
            (static_cast<float>(rect.X + rect.Width) - 1.0f) / static_cast<float>(texWidth),
            (static_cast<float>(rect.Y + rect.Height) - 1.0f) / static_cast<float>(texHeight));
    }
}

const HudFonts::Disc& HudFonts::DiscFor(float pixels) const {
    // Relies on kDiscRadii rising: 20 gets the 32 disc, 200 falls through to the 128 one. Radius 0
    // marks a disc that was not packed.
    for (const Disc& d : discs_)
        if (d.radius > 0.0f && d.radius >= pixels) return d;
    for (auto it = discs_.rbegin(); it != discs_.rend(); ++it)
        if (it->radius > 0.0f) return *it;
    return discs_.back();  // none baked: radius 0
}

ImFont* HudFonts::Pick(float pixels, bool bold) const {
    for (int i = 0; i < kSizes; ++i) {
        // A face may be enlarged by about a ninth before the next is taken: 19 pixels still uses
        // 18, 25 uses 34, and 100 ends at 64.
        if (sizes_[i] >= pixels * 0.9f || i == kSizes - 1) return bold ? bold_[i] : regular_[i];
    }
    return regular_[0];
}

}  // namespace vk
