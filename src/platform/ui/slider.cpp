/*
 * Keeps a slider's number inside its range and announces changes. Stored values may lie outside
 * the bounds, since AssignRaw skips Constrain; value() constrains on every read, so later changes
 * to the bounds take effect at once.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/ui/widget_binding.h"

namespace vk {

float Slider::Constrain(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    float c = std::min(std::max(v, lo), hi);
    if (wholeNumbers) {
        c = std::round(c);
        // Rounding may step past a bound that is not whole.
        if (c < lo) c = std::ceil(lo);
        if (c > hi) c = std::floor(hi);
        // With bounds 0.2 and 0.8, 0.5 rounds to 1, floors to 0, then settles on 0.2.
        if (c < lo) c = lo;  // no whole number in the range at all
    }
    return c;
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    if (span == 0.0f) return 0.0f;
    // Reversed bounds work because both signs flip: min 10, max 0, value 2 gives -8 / -10 = 0.8.
    return (value() - minValue) / span;
}

bool Slider::Refuse(float v) {
    if (!std::isnan(v)) return false;
    log().Warning("Slider " + gameObject().Path() + ": value NaN ignored.");
    return true;
}

void Slider::AssignRaw(float v) {
    if (!Refuse(v)) value_ = v;
}

bool Slider::SetValue(float v) {
    if (Refuse(v)) return false;
    const float before = value();
    value_ = Constrain(v);
    // Compares constrained readings, so replacing a raw 5 with 1 in a 0..1 range stores it
    // silently.
    if (value_ == before) return false;
    onValueChanged.Invoke(value_);
    return true;
}

void Slider::SetValueWithoutNotify(float v) {
    if (!Refuse(v)) value_ = Constrain(v);
}

bool Slider::IsPressable() const {
    return interactable && isActiveAndEnabled();
}

bool Slider::SetValueFromUser(float v) {
    return IsPressable() && SetValue(v);
}

bool Slider::Bind(const std::string& event, Binding binding) {
    if (event != "onValueChanged") return false;
    onValueChanged.AddPersistent([this, call = WidgetBinding(std::move(binding))](float v) {
        // Arguments written in the binding win; the slider's value is passed only when there are
        // none.
        const OpInfo* op = call.binding().args.empty() ? call.TargetOp(scene()) : nullptr;
        if (op && op->params.size() == 1) {
            const FieldKind kind = op->params[0].kind;
            if (kind == FieldKind::Float || kind == FieldKind::Int) {
                const ValueList value{
                    kind == FieldKind::Int ? Value(static_cast<int>(std::lround(v))) : Value(v)};
                call.Invoke(scene(), log(), &value);
                return;
            }
        }
        call.Invoke(scene(), log());
    });
    return true;
}

}  // namespace vk
