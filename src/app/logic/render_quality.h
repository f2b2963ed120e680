#pragma once

#include <optional>
#include <string>

namespace vk {

// How much the 3D view spends on looks: the default is what a software renderer draws at 60
// frames a second at 1280x720; high adds what costs more.
enum class RenderQuality { Low, Default, High };

struct QualitySettings {
    int shadowMapSize = 0;  // texels a side of the sun's shadow map; 0: no shadows
    int shadowTaps = 1;     // 1: one filtered lookup; 4: a softer 2x2 of them
    int msaaSamples = 0;    // multisample anti-aliasing of the window
    bool clouds = true;
};

QualitySettings SettingsFor(RenderQuality quality);
std::optional<RenderQuality> ParseQuality(const std::string& name);
const char* QualityName(RenderQuality quality);

}  // namespace vk
