#pragma once

#include "platform/core/scene.h"
#include "platform/core/space.h"

namespace vk {

// The lighting and weather of a scene as the game sets them and the client draws them:
// `scene.System<RenderSettings>()`. Headless runs keep the values so tests can read them.
struct RenderSettings : SceneSystem {
    explicit RenderSettings(Scene&) {}

    // The sun: a directional light shining along `sunDirection` (world space, unit length).
    Vec3 sunDirection{0.3f, -0.8f, 0.5f};
    Vec3 sunColor{1.0f, 0.96f, 0.88f};
    float sunIntensity = 1.0f;

    // Three-colour ambient light: from the sky above, the horizon and the ground below.
    Vec3 ambientSky{0.55f, 0.62f, 0.75f};
    Vec3 ambientEquator{0.45f, 0.45f, 0.45f};
    Vec3 ambientGround{0.25f, 0.22f, 0.2f};

    // The sky: tint of the sky dome, its rotation about the vertical axis in degrees, and how
    // strongly the stars show (0 by day, 1 at night).
    Vec3 skyTint{0.5f, 0.7f, 1.0f};
    float skyRotation = 0.0f;
    float starsAlpha = 0.0f;
    // The star dome's turn about the vertical axis, degrees.
    float starsRotation = 0.0f;

    // Exponential-squared fog.
    bool fog = false;
    Vec3 fogColor{0.6f, 0.65f, 0.7f};
    float fogDensity = 0.0f;

    // Rain falling over the street and the hall windows; 0 dry, 1 full rain.
    bool raining = false;
    float rainIntensity = 0.0f;
};

}  // namespace vk
