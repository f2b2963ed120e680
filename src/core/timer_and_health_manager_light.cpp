// The day's weather and light: rain, sun, ambient colours, sky, stars and fog, and closing
// the bank at dusk.
#include <algorithm>

#include "core/game_events.h"
#include "core/timer_and_health_manager.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"
#include "platform/media/look.h"
#include "platform/media/render_settings.h"
#include "platform/store/save_store.h"

namespace vk {

namespace {

// Fractions of the day where the light changes.
constexpr float kFadeStart = 0.73f;
constexpr float kNight = 0.75f;
constexpr float kAmbientNight = 0.8f;
constexpr float kClosing = 0.98f;
// Share of the remaining gap to the night colour closed per second: a 0.02 s frame moves a colour
// 0.3 * 0.02 = 0.6% of the way.
constexpr float kNightBlendRate = 0.3f;
constexpr float kStarTurnRate = 0.5f;
constexpr float kSkyTurnRate = 0.3f;
constexpr int kRainFirstDay = 3;
constexpr int kRainMinutes = 200;
constexpr int kRainEarliest = 70;
constexpr int kRainLatestExcluded = 700;

Vec3 Toward(const Vec3& from, const Vec3& to, float fraction) {
    return from + (to - from) * fraction;
}

}  // namespace

// Sun strength for a day fraction t: full before 0.73, a linear fade to zero at 0.75, then dark.
// The slope of 50 is one over that 0.02 span, so t = 0.74 gives 1 - 50 * 0.01 = 0.5.
float LightFactor(float t) {
    if (t < kFadeStart) return 1.0f;
    if (t < kNight) return std::clamp(1.0f - 50.0f * (t - kFadeStart), 0.0f, 1.0f);
    return 0.0f;
}

// Both ends are inclusive: a rainTime of 70 covers minutes 70 to 270.
bool RainFallsAt(bool rainBool, int rainTime, float minute) {
    return rainBool && static_cast<float>(rainTime) <= minute &&
           minute <= static_cast<float>(rainTime + kRainMinutes);
}

// rainTime is drawn even when rainBool comes out false, so a start time alone does not mean rain.
void TimerAndHealthManager::RollWeather() {
    const float roll = random().Range(0.0f, 1.0f);
    rainBool = dayCount >= kRainFirstDay && roll > 0.5f;
    rainTime = random().Range(kRainEarliest, kRainLatestExcluded);
}

// Keeps the base that UpdateSunAndSky multiplies by the light factor; DaytimeSettings later
// replaces it with 1.
void TimerAndHealthManager::RememberLighting() {
    lightIntensity = Render().sunIntensity;
    if (StarDome) starMat = StarDome->GetComponent<Look>();
}

void TimerAndHealthManager::DaytimeSettings() {
    RenderSettings& r = Render();
    r.ambientSky = dayColors.skyColor;
    r.ambientEquator = dayColors.equatorColor;
    r.ambientGround = dayColors.horizonColor;
    r.sunIntensity = 1.0f;
    lightIntensity = 1.0f;
}

// Switching the dome off and clearing nightShown_ re-arms the night switch in UpdateSunAndSky;
// otherwise the stars would not be set up again.
void TimerAndHealthManager::HideStars() {
    if (starMat) {
        starMat->color = Vec3(1.0f);
        starMat->alpha = 0.0f;
    }
    Render().starsAlpha = 0.0f;
    if (StarDome) StarDome->SetActive(false);
    nightShown_ = false;
}

void TimerAndHealthManager::WeatherCheck() {
    const bool rain = RainFallsAt(rainBool, rainTime, timeInMinutes);
    RenderSettings& r = Render();
    // Work is done only when the wanted and shown states differ. Without a Rain object the render
    // flag stands in for its active state.
    const bool shown = Rain ? Rain->activeSelf() : r.raining;
    if (rain && !shown) {
        if (Rain) {
            Rain->SetActive(true);
            if (auto* sound = Rain->GetComponent<AudioSource>()) {
                const SaveStore* store = services().store;
                // A stored 0 means sound on, so a missing key or store leaves the rain audible.
                sound->SetEnabled(!store || store->LoadInt("SoundOnPref", 0) == 0);
            }
        }
        r.raining = true;
        r.rainIntensity = 1.0f;
    } else if (!rain && shown) {
        if (Rain) Rain->SetActive(false);
        r.raining = false;
        r.rainIntensity = 0.0f;
        r.fog = false;
        r.fogColor = nightFogColor;
    }
}

void TimerAndHealthManager::UpdateSunAndSky() {
    RenderSettings& r = Render();
    const float t = currentTime;
    const float dt = deltaTime();
    // The clamp keeps a very long frame from overshooting the night colour.
    const float blend = std::clamp(kNightBlendRate * dt, 0.0f, 1.0f);

    // The pitch is 0 degrees at t = 0.25, 90 at 0.5 and 180 at 0.75.
    const Vec3 sunAngles(t * 360.0f - 90.0f, 170.0f, 0.0f);
    if (directionalLight) {
        directionalLight->transform().SetLocalEulerAngles(sunAngles);
        r.sunDirection = directionalLight->transform().forward();
    } else {
        r.sunDirection = EulerToQuat(sunAngles) * kForward;
    }
    const float factor = LightFactor(t);

    const bool starsHidden = StarDome ? !StarDome->activeSelf() : !nightShown_;
    // The block makes its own condition false, so it runs once until HideStars resets it.
    // nightShown_ matters only when there is no StarDome.
    if (t >= kNight && starsHidden) {
        if (StarDome) StarDome->SetActive(true);
        if (starMat) {
            starMat->color = Vec3(1.0f);
            starMat->alpha = 1.0f;
        }
        r.starsAlpha = 1.0f;
        nightShown_ = true;
        starRotation = true;
        skyboxRotation = false;
        r.fog = true;
        r.fogColor = rainFogColor;
        r.fogDensity = fogDensity;
    }

    // The day colours are rewritten on each call up to 0.8, so the night blend starts from them.
    if (t < kAmbientNight) {
        DaytimeSettings();
    } else {
        r.ambientSky = Toward(r.ambientSky, nightColors.skyColor, blend);
        r.ambientEquator = Toward(r.ambientEquator, nightColors.equatorColor, blend);
        r.ambientGround = Toward(r.ambientGround, nightColors.horizonColor, blend);
    }
    if (t >= kClosing) CloseBank();
    // This must come after DaytimeSettings, which sets the intensity to 1 and would otherwise undo
    // the fade.
    r.sunIntensity = factor * lightIntensity;

    if (t > 0.0f && t < kNight) {
        r.skyTint = dayColors.skyColor;
    } else {
        r.skyTint = Toward(r.skyTint, nightColors.skyColor, blend);
    }
    if (starRotation) {
        if (StarDome) StarDome->transform().Rotate(Vec3(0.0f, kStarTurnRate * dt, 0.0f));
        r.starsRotation = std::fmod(r.starsRotation + kStarTurnRate * dt, 360.0f);
    }
    if (skyboxRotation) {
        // Taken from the clock's time rather than summed per frame, so the frame rate does not
        // affect it: 100 s gives 30 degrees.
        r.skyRotation = static_cast<float>(kSkyTurnRate * clock().time());
    }
}

void TimerAndHealthManager::CloseBank() {
    // The spawner and the sign hear it.
    scene().events().Publish(BankClosingTime{});
}

}  // namespace vk
