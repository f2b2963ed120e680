#pragma once

#include <array>
#include <string>

#include <imgui.h>

namespace vk {

// The HUD's typefaces: DejaVu Sans regular and bold from the system's fonts, each baked at a
// few sizes so small and large texts both stay sharp. Without the font files the built-in
// font is used for everything (and `usingFallback` says so).
class HudFonts {
  public:
    // Adds the fonts to ImGui's atlas; call before the backend builds its textures.
    void Load(const std::string& regularPath, const std::string& boldPath);
    // The baked font closest above `pixels` (or the largest).
    ImFont* Pick(float pixels, bool bold) const;
    bool usingFallback() const { return fallback_; }

    // Anti-aliased white discs baked into the same atlas at a few radii: round buttons and
    // rounded corners drawn from them take a quad or nine instead of a path with a fringe.
    struct Disc {
        float radius = 0.0f;  // in texels; 0 when the atlas has none
        ImVec2 uv0, uv1;      // the disc's bounding square
    };
    // The smallest disc at least `pixels` in radius, else the largest.
    const Disc& DiscFor(float pixels) const;
    const std::string& note() const { return note_; }

  private:
    void LoadFaces(const std::string& regularPath, const std::string& boldPath);
    void BakeDiscs();

    static constexpr int kSizes = 3;
    static constexpr std::array<int, 6> kDiscRadii = {4, 8, 16, 32, 64, 128};
    std::array<Disc, kDiscRadii.size()> discs_{};
    ImFont* regular_[kSizes] = {};
    ImFont* bold_[kSizes] = {};
    float sizes_[kSizes] = {18.0f, 34.0f, 64.0f};
    bool fallback_ = true;
    std::string note_;
};

// Where the DejaVu files are: the build's find, else Debian's folder; empty when missing.
std::string FindFontFile(const char* builtPath, const char* fileName);

}  // namespace vk
