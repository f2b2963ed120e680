#include "app/client/hud_fonts.h"

#include <filesystem>

#include <imgui.h>

namespace vk {

std::string FindFontFile(const char* builtPath, const char* fileName) {
    std::error_code ec;
    if (builtPath && *builtPath && std::filesystem::exists(builtPath, ec)) return builtPath;
    const std::filesystem::path debian =
        std::filesystem::path("/usr/share/fonts/truetype/dejavu") / fileName;
    if (std::filesystem::exists(debian, ec)) return debian.string();
    return {};
}

void HudFonts::Load(const std::string& regularPath, const std::string& boldPath) {
    ImGuiIO& io = ImGui::GetIO();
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
        ImFont* b = boldPath.empty()
                        ? nullptr
                        : io.Fonts->AddFontFromFileTTF(boldPath.c_str(), sizes_[i], &config);
        bold_[i] = b ? b : r;
    }
    // The inspector and overlays use the small regular face.
    io.FontDefault = regular_[0];
    fallback_ = false;
}

ImFont* HudFonts::Pick(float pixels, bool bold) const {
    for (int i = 0; i < kSizes; ++i) {
        if (sizes_[i] >= pixels * 0.9f || i == kSizes - 1) return bold ? bold_[i] : regular_[i];
    }
    return regular_[0];
}

}  // namespace vk
