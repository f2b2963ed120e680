/*
 * Runs screen fades as a coroutine that moves colorValue and copies it to the image after each
 * change. A request comes in through the FadeWanted event, once Awake has subscribed to it, or
 * through a direct Fade call; both end in Fade, which replaces the running coroutine.
 */
#include "frontend/fader.h"

#include <algorithm>
#include <string>

#include "core/game_events.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"

namespace vk {

void Fader::Awake() {
    scene().RegisterInstance<Fader>(this, InstancePolicy::FirstStays);
    scene().events().Subscribe<FadeWanted>(this, [this](const FadeWanted& e) {
        // A second fader subscribes too, so this check lets only the registered one answer.
        if (scene().Instance<Fader>() == this) Fade(e.action);
    });
    if (image && &image->gameObject() == &gameObject())
        log().Warning("Fader: the image is on the fader's own object; hiding it stops the fade.");
}

void Fader::Fade(int fadeAction) {
    if (fadeAction < 0 || fadeAction > 3) {
        log().Error("<color=red>Intended Error: </color> Fade Action " +
                    std::to_string(fadeAction) + " Not defined");
        return;
    }
    // A new fade takes over from one still running, so two never fight over the opacity.
    running_.Stop();
    ShowImage(true);
    inFade = true;
    running_ = StartCoroutine(Run(static_cast<FadeAction>(fadeAction)), "Fade");
}

void Fader::Paint() {
    if (!image) return;
    image->color = color;
    image->alpha = colorValue;
}

void Fader::ShowImage(bool shown) {
    if (image && &image->gameObject() != &gameObject()) image->gameObject().SetActive(shown);
}

void Fader::Step(float direction) {
    // Twenty steps of 0.05 already cover 0 to 1; the clamp absorbs the 21st and any rounding
    // drift.
    colorValue = std::clamp(colorValue + direction * kStep, 0.0f, 1.0f);
    Paint();
}

Routine Fader::Run(FadeAction action) {
    const bool startsClear = action == FadeAction::FadeIn || action == FadeAction::FadeInAndOut;
    // The start value is set and painted anew, so a fade does not continue from where an
    // interrupted one left the opacity.
    colorValue = startsClear ? 0.0f : 1.0f;
    Paint();
    const float first = startsClear ? 1.0f : -1.0f;
    for (int i = 0; i < kSteps; ++i) {
        Step(first);
        co_await WaitForSeconds(kStepSeconds);
    }
    if (action == FadeAction::FadeIn) co_return;  // stays shown, covering the screen
    if (action != FadeAction::FadeOut) {
        // The two-part actions hold for waitTime seconds, then take the same steps in the opposite
        // direction.
        co_await WaitForSeconds(waitTime);
        for (int i = 0; i < kSteps; ++i) {
            Step(-first);
            co_await WaitForSeconds(kStepSeconds);
        }
    }
    inFade = false;
    ShowImage(false);
}

void Fader::Reflect(TypeBuilder<Fader>& t) {
    t.field("color", &Fader::color)
        .field("image", &Fader::image)
        .field("waitTime", &Fader::waitTime)
        .field("colorValue", &Fader::colorValue)
        .field("inFade", &Fader::inFade)
        .op("Fade", &Fader::Fade);
}

}  // namespace vk
