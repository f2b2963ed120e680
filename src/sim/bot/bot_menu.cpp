/*
 * Takes the bot from the main menu into the bank by pressing the real buttons and moving the real
 * slider, one step after another. Every step that fails returns at once with its reason in
 * `error`, so a later step can count on the panel an earlier one opened. The menu moves on only
 * through the host's frames, which is why frames are run between the steps.
 */
#include "sim/bot/bot_menu.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "sim/lib/button_actions.h"
#include "sim/lib/sim_host.h"

namespace vk {

namespace {

constexpr const char* kBank = "MainScene";
// The loading scene waits a second, then loads; ten seconds is far past any of it.
constexpr std::int64_t kFramesToReachTheBank = 600;

// Runs one frame after the click, so the next lookup sees what the press changed. On failure the
// reason already in `error` is kept behind the button's name.
bool Press(SimHost& host, const char* button, std::string& error) {
    Button* b = ResolveButton(*host.scene(), button, error);
    if (!b || !ClickButton(*b, error)) {
        error = std::string("the bot could not press ") + button + ": " + error;
        return false;
    }
    host.Frames(1);
    return true;
}

}  // namespace

bool BotEnterFromMenu(SimHost& host, float sensitivity, std::string& error) {
    if (!host.scene() || host.sceneName() != "MainMenu") {
        error = "the bot enters from the main menu, but the game is not there";
        return false;
    }
    host.Frames(2);
    if (!Press(host, "SettingsBtn", error)) return false;
    GameObject* handle = host.scene()->Find("SettingsPanel/Window/SensitivitySlider");
    Slider* slider = handle ? handle->GetComponent<Slider>() : nullptr;
    if (!slider) {
        error = "the settings panel has no sensitivity slider";
        return false;
    }
    // Maps 3 to 9 onto 0 to 1: a sensitivity of 6 gives (6 - 3) / 6 = 0.5, the middle of the
    // slider whatever its own limits are.
    const float t = (std::clamp(sensitivity, 3.0f, 9.0f) - 3.0f) / 6.0f;
    // A refused change is an error only if the slider does not already stand at the wanted place.
    if (!slider->SetValueFromUser(slider->minValue + t * (slider->maxValue - slider->minValue)) &&
        slider->normalizedValue() != t) {
        error = "the sensitivity slider did not move";
        return false;
    }
    if (!Press(host, "SettingsPanel/Window/CloseBtn", error)) return false;
    if (!Press(host, "PlayBtn", error)) return false;
    // The wait also ends when the host runs no frame; the scene's name decides afterwards, however
    // the loop ended.
    for (std::int64_t i = 0; i < kFramesToReachTheBank && host.sceneName() != kBank; ++i) {
        if (host.Frames(1) == 0) break;
    }
    if (host.sceneName() != kBank) {
        error = "the bank did not open from the menu within ten seconds";
        return false;
    }
    return true;
}

}  // namespace vk
