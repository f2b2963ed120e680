/*
 * Finds the Button a scenario token means and plays the player's pointer on it, with the reason
 * for a failure left in the error text. A click and a pointer down first pass WhyNotPressable, and
 * the button itself may still refuse after that. A release skips that test.
 */
#include "sim/lib/button_actions.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "sim/lib/scenario_resolve.h"

namespace vk {

Button* ResolveButton(Scene& scene, std::string_view token, std::string& error) {
    auto target = ResolveScenarioTarget(scene, token, error);
    if (!target) return nullptr;
    // A token that leads straight to a Button wins; with another component, or none, the object's
    // own Button is used.
    if (auto* b = dynamic_cast<Button*>(target->component)) return b;
    if (Button* b = target->object->GetComponent<Button>()) return b;
    error = target->description + " has no Button";
    return nullptr;
}

std::optional<std::string> WhyNotPressable(const Button& button) {
    const GameObject& object = button.gameObject();
    if (!object.activeInHierarchy()) {
        // Name the object that hides it: often a parent panel, not the button itself.
        const Transform* t = &object.transform();
        while (t && t->gameObject().activeSelf()) t = t->parent();
        // The walk stops at the nearest object switched off itself: a button under a closed panel
        // names the panel. If it runs past the root, the button's own path is given.
        const std::string hider = t ? t->gameObject().Path() : object.Path();
        return "it is hidden (" + hider + " is inactive)";
    }
    if (!button.enabled()) return std::string("its Button is disabled");
    if (!button.interactable) return std::string("it is not pressable (interactable is false)");
    return std::nullopt;
}

bool ClickButton(Button& button, std::string& error) {
    if (auto why = WhyNotPressable(button)) {
        error = button.gameObject().Path() + " cannot be pressed: " + *why;
        return false;
    }
    if (!button.Press()) {
        error = button.gameObject().Path() + " did not take the press";
        return false;
    }
    return true;
}

bool PressButtonDown(Button& button, std::string& error) {
    // Tested first, so a second press down is reported as held even if the button has been hidden
    // or disabled since.
    if (button.IsHeld()) {
        error = button.gameObject().Path() + " is already held down";
        return false;
    }
    if (auto why = WhyNotPressable(button)) {
        error = button.gameObject().Path() + " cannot be pressed: " + *why;
        return false;
    }
    if (!button.PointerDown()) {
        error = button.gameObject().Path() + " did not take the pointer";
        return false;
    }
    return true;
}

bool ReleaseButton(Button& button, std::string& error) {
    // A button hidden or disabled while held can still be asked to let go.
    if (!button.PointerUp()) {
        error = button.gameObject().Path() + " is not held down";
        return false;
    }
    return true;
}

}  // namespace vk
