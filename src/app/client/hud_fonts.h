#pragma once

#include <string>

struct ImFont;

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
    const std::string& note() const { return note_; }

  private:
    static constexpr int kSizes = 3;
    ImFont* regular_[kSizes] = {};
    ImFont* bold_[kSizes] = {};
    float sizes_[kSizes] = {18.0f, 34.0f, 64.0f};
    bool fallback_ = true;
    std::string note_;
};

// Where the DejaVu files are: the build's find, else Debian's folder; empty when missing.
std::string FindFontFile(const char* builtPath, const char* fileName);

}  // namespace vk
