/*
 * Turns pointer and click calls into events while tracking one hold flag: PointerDown sets it, and
 * PointerUp or OnDisable clears it through Release.
 */
#include "platform/ui/button.h"

#include "platform/ui/widget_binding.h"

namespace vk {

bool Button::IsPressable() const {
    return interactable && isActiveAndEnabled();
}

bool Button::Press() {
    if (!IsPressable()) return false;
    onClick.Invoke();
    return true;
}

bool Button::PointerDown() {
    // A second PointerDown during a hold returns false, so onDown runs once per hold.
    if (held_ || !IsPressable()) return false;
    held_ = true;
    onDown.Invoke();
    return true;
}

bool Button::PointerUp() {
    if (!held_) return false;
    Release();
    return true;
}

void Button::Release() {
    // Cleared before onUp runs, so a listener that calls PointerUp or disables the button cannot
    // release twice.
    held_ = false;
    onUp.Invoke();
}

void Button::OnDisable() {
    if (held_) Release();
}

bool Button::Bind(const std::string& event, Binding binding) {
    UIEvent* target = event == "onClick"  ? &onClick
                      : event == "onDown" ? &onDown
                      : event == "onUp"   ? &onUp
                                          : nullptr;
    if (!target) return false;
    target->AddPersistent(
        [this, call = WidgetBinding(std::move(binding))] { call.Invoke(scene(), log()); });
    return true;
}

}  // namespace vk
