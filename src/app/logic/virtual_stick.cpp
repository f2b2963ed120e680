/*
 * Follows one pointer from TryBegin through Move to End or Cancel, and turns its place into a knob
 * offset and a stick value. The base's centre and radius are copied at the press, so a base that
 * moves mid-drag does not shift the stick.
 */
#include "app/logic/virtual_stick.h"

#include <cmath>

namespace vk {

bool VirtualStick::TryBegin(int pointer, Vec2 at, const ScreenRect& base) {
    if (active_ || !(base.width > 0.0f) || !(base.height > 0.0f)) return false;
    const Vec2 centre(base.x + base.width * 0.5f, base.y + base.height * 0.5f);
    const float radius = std::min(base.width, base.height) * 0.5f;
    if (glm::length(at - centre) > radius * kCatchScale) return false;
    active_ = true;
    pointer_ = pointer;
    centre_ = centre;
    radius_ = radius;
    at_ = at;
    return true;
}

void VirtualStick::Move(int pointer, Vec2 at) {
    if (active_ && pointer == pointer_ && std::isfinite(at.x) && std::isfinite(at.y)) at_ = at;
}

bool VirtualStick::End(int pointer) {
    if (!active_ || pointer != pointer_) return false;
    Cancel();
    return true;
}

void VirtualStick::Cancel() {
    active_ = false;
    at_ = centre_;
}

Vec2 VirtualStick::knobOffset() const {
    if (!active_) return Vec2(0.0f);
    const Vec2 d = at_ - centre_;
    const float len = glm::length(d);
    return len > radius_ ? d * (radius_ / len) : d;
}

Vec2 VirtualStick::value() const {
    // radius_ is never 0: it starts at 1, and TryBegin takes only bases with positive sides.
    const Vec2 d = knobOffset() / radius_;
    if (glm::length(d) < kDeadZone) return Vec2(0.0f);
    return Vec2(d.x, -d.y);  // screen y grows downwards; up is forward
}

}  // namespace vk
