#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/ui/ui_event.h"

namespace vk {

// A value picked between two bounds. The value always reads inside the current range
// (rounded when wholeNumbers); min above max is read as the same range reversed.
//
// Assigning `value` by name (content, scenarios) stores it without notifying, and it is
// read against the range, so a content file may list the value before its bounds. Code and
// scenarios that mean to notify call SetValue.
class Slider : public Component {
    VK_COMPONENT(Slider)
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    // Scene bindings run first; one whose operation takes a single number gets the new
    // value, any other is called with its own arguments.
    UIValueEvent onValueChanged;

    float value() const { return Constrain(value_); }
    // Where the value lies in the range, 0..1 (0 when the range is empty).
    float normalizedValue() const;

    // Constrains the value, stores it and notifies when the value read changes; true then.
    // A NaN is refused with a warning.
    bool SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The player dragging the handle: only while pressable (active, enabled, interactable).
    bool SetValueFromUser(float v);
    bool IsPressable() const;

    float Constrain(float v) const;

    bool Bind(const std::string& event, Binding binding) override;

    static void Reflect(TypeBuilder<Slider>& t) {
        t.property(
             "value", [](const Slider& s) { return s.value(); },
             [](Slider& s, float v) { s.AssignRaw(v); })
            .field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("interactable", &Slider::interactable)
            .readonly("normalizedValue", [](const Slider& s) { return s.normalizedValue(); })
            .op("SetValue", &Slider::SetValue)
            .op("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
    }

  private:
    bool Refuse(float v);
    void AssignRaw(float v);
    float value_ = 0.0f;
};

}  // namespace vk
