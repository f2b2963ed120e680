#pragma once

#include "platform/core/space.h"
#include "platform/ui/ui_layout.h"

namespace vk {

// The on-screen joystick: a pointer that goes down on its base drags the knob; the knob's
// offset from the base's centre over the base's radius is the stick, x right and y up
// (pushing up walks forward), at most 1 long.
class VirtualStick {
  public:
    // The base catches a little more than its circle, so a thumb that lands on its edge counts.
    static constexpr float kCatchScale = 1.25f;
    // Offsets shorter than this share of the radius read as a centred stick.
    static constexpr float kDeadZone = 0.08f;

    // Takes the pointer when `at` lies on the base; false otherwise or while another holds it.
    bool TryBegin(int pointer, Vec2 at, const ScreenRect& base);
    void Move(int pointer, Vec2 at);
    // True when `pointer` was the one holding the stick.
    bool End(int pointer);
    void Cancel();

    bool active() const { return active_; }
    int pointer() const { return pointer_; }
    Vec2 value() const;
    // The knob's place, pixels from the base's centre (y down), kept on the base.
    Vec2 knobOffset() const;

  private:
    bool active_ = false;
    int pointer_ = 0;
    Vec2 centre_{0.0f};
    Vec2 at_{0.0f};
    float radius_ = 1.0f;
};

}  // namespace vk
