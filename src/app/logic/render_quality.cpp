/*
 * Turns a quality level into concrete shadow, anti-aliasing and cloud settings, and converts the
 * level to and from its lower-case name.
 */
#include "app/logic/render_quality.h"

namespace vk {

QualitySettings SettingsFor(RenderQuality quality) {
    // Starts from the struct's defaults, so a case need only set what differs: Default and High
    // never touch clouds and keep them on.
    QualitySettings s;
    switch (quality) {
        case RenderQuality::Low:
            s.shadowMapSize = 0;
            s.msaaSamples = 0;
            s.clouds = false;
            break;
        case RenderQuality::Default:
            s.shadowMapSize = 1024;
            s.shadowTaps = 1;
            s.msaaSamples = 0;
            break;
        case RenderQuality::High:
            s.shadowMapSize = 2048;
            s.shadowTaps = 4;
            s.msaaSamples = 4;
            break;
    }
    return s;
}

std::optional<RenderQuality> ParseQuality(const std::string& name) {
    if (name == "low") return RenderQuality::Low;
    if (name == "default") return RenderQuality::Default;
    if (name == "high") return RenderQuality::High;
    return std::nullopt;
}

const char* QualityName(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::Low:
            return "low";
        case RenderQuality::Default:
            return "default";
        case RenderQuality::High:
            return "high";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the result still
    // parses.
    return "default";
}

}  // namespace vk
