#include "platform/core/input.h"

namespace vk {

float Input::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

bool Input::GetButton(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}

bool Input::GetButtonDown(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

bool Input::GetButtonUp(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.up;
}

void Input::SetButton(const std::string& name, bool held) {
    ButtonState& b = buttons_[name];
    if (b.held == held) return;
    b.held = held;
    // Edges become visible at the next frame's start, so a press between frames is not lost.
    if (held)
        b.pendingDown = true;
    else
        b.pendingUp = true;
}

void Input::BeginFrame() {
    for (auto& [name, b] : buttons_) {
        b.down = b.pendingDown;
        b.up = b.pendingUp;
        b.pendingDown = b.pendingUp = false;
    }
}

}  // namespace vk
