#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/ui/ui_event.h"

namespace vk {

// A pressable widget. A press goes through only while the button is pressable: its object
// active in the hierarchy, the component enabled and `interactable` set. Scene bindings
// ("onClick" -> GameManager.Pause) run before the listeners game code added.
//
// Holding: PointerDown starts a hold and PointerUp ends it. The release always reaches a
// held button, even one made non-interactable meanwhile, and a held button that is disabled
// or deactivated releases itself (runs onUp), so a hold (sprint, joystick) never sticks.
// A release with no hold does nothing.
class Button : public Component {
    VK_COMPONENT(Button)
  public:
    bool interactable = true;
    UIEvent onClick;
    UIEvent onDown;
    UIEvent onUp;

    bool IsPressable() const;
    bool IsHeld() const { return held_; }

    // A click: false, and nothing runs, when the button is not pressable.
    bool Press();
    bool PointerDown();
    bool PointerUp();

    bool Bind(const std::string& event, Binding binding) override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Button>& t) {
        t.field("interactable", &Button::interactable)
            .readonly("pressable", [](const Button& b) { return b.IsPressable(); })
            .readonly("held", [](const Button& b) { return b.IsHeld(); })
            .op("Press", &Button::Press)
            .op("PointerDown", &Button::PointerDown)
            .op("PointerUp", &Button::PointerUp);
    }

  private:
    void Release();
    bool held_ = false;
};

}  // namespace vk
