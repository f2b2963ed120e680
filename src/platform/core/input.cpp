/*
 * Collects input as it arrives and turns it into steady per-frame state. SetButton and SetPointer
 * only queue samples; BeginFrame takes from each queue and settles what is held, what changed and
 * which touches exist, and the getters report that until the next BeginFrame. Axes bypass the
 * queue and change at once.
 */
#include "platform/core/input.h"

#include <algorithm>
#include <cmath>

namespace vk {

float Input::GetAxis(std::string_view name) const {
    for (const auto& [key, value] : axes_) {
        if (key == name) return value;
    }
    return 0.0f;
}

void Input::SetAxis(std::string_view name, float value) {
    // NaN or infinity is stored as 0, so readers of an axis get a finite number.
    const float kept = std::isfinite(value) ? value : 0.0f;
    for (auto& [key, held] : axes_) {
        if (key != name) continue;
        held = kept;
        return;
    }
    axes_.emplace_back(std::string(name), kept);
}

const Input::ButtonState* Input::Button(std::string_view name) const {
    for (const auto& [key, state] : buttons_) {
        if (key == name) return &state;
    }
    return nullptr;
}

bool Input::GetButton(std::string_view name) const {
    const ButtonState* b = Button(name);
    return b && b->held;
}

bool Input::GetButtonDown(std::string_view name) const {
    const ButtonState* b = Button(name);
    // Down needs the edge while held and up needs it while released, so one button cannot report
    // both in the same frame.
    return b && b->held && b->edge;
}

bool Input::GetButtonUp(std::string_view name) const {
    const ButtonState* b = Button(name);
    return b && !b->held && b->edge;
}

void Input::SetButton(std::string_view name, bool held) {
    ButtonState* b = nullptr;
    for (auto& [key, state] : buttons_) {
        if (key != name) continue;
        b = &state;
        break;
    }
    if (!b) b = &buttons_.emplace_back(std::string(name), ButtonState{}).second;
    // The held state itself stays as it was until BeginFrame takes the sample.
    b->pending.Push(ButtonSample{held}, b->held);
}

bool Input::SetPointer(int id, float x, float y, bool down) {
    if (id < kMousePointer || !std::isfinite(x) || !std::isfinite(y)) return false;
    PointerState* p = id == kMousePointer ? &mouse_ : Finger(id);
    if (!p) {
        // A finger that is not touching has nothing to report until it touches.
        if (!down) return true;
        fingers_.push_back(PointerState{});
        p = &fingers_.back();
        p->id = id;
    }
    p->pending.Push(PointerSample{down, Vec2(x, y)}, p->down);
    return true;
}

const Touch* Input::GetTouch(int index) const {
    // The returned pointer leads into a list that BeginFrame rebuilds, so it must not be kept
    // across frames.
    if (index < 0 || index >= touchCount()) return nullptr;
    return &touches_[static_cast<std::size_t>(index)];
}

bool Input::IsPointerOverUI(int pointerId) const {
    if (!uiHitTest_) return false;
    if (pointerId == kMousePointer) {
        // Until a first sample has been taken the mouse has no real position, so it counts as over
        // nothing.
        return mouse_.seen && uiHitTest_(mouse_.position.x, mouse_.position.y);
    }
    for (const Touch& t : touches_) {
        if (t.fingerId == pointerId) return uiHitTest_(t.position.x, t.position.y);
    }
    return false;
}

void Input::SetScreenSize(float width, float height) {
    // Written as a negated comparison so that NaN is refused too; a refused size leaves the
    // previous one in place.
    if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height))
        return;
    screenWidth_ = width;
    screenHeight_ = height;
}

Input::PointerState* Input::Finger(int id) {
    for (PointerState& p : fingers_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

void Input::Advance(PointerState& p) {
    // Saved before a sample is taken, so a frame without one has equal positions and reports no
    // movement.
    p.previous = p.position;
    const auto taken = p.pending.Take(p.down);
    p.edge = taken.edge;
    if (taken.any) {
        p.down = taken.sample.down;
        p.position = taken.sample.position;
        // A pointer's first frame has no movement to report.
        if (!p.seen) p.previous = p.position;
        p.seen = true;
    }
}

void Input::BeginFrame() {
    for (auto& [name, b] : buttons_) {
        const auto taken = b.pending.Take(b.held);
        b.edge = taken.edge;
        if (taken.any) b.held = taken.sample.down;
    }

    Advance(mouse_);

    touches_.clear();
    for (PointerState& p : fingers_) {
        Advance(p);
        // A lifted finger is still listed for the frame of its edge, which is how its Ended phase
        // gets seen.
        if (!p.down && !p.edge) continue;
        Touch t;
        t.fingerId = p.id;
        t.position = p.position;
        const bool began = p.down && p.edge;
        // Going from (10, 10) to (13, 10) gives (3, 0) and Moved. A finger that touches again may
        // still hold the position of its earlier touch, so a beginning touch reports zero instead
        // of that jump.
        t.deltaPosition = began ? Vec2(0.0f) : p.position - p.previous;
        if (began)
            t.phase = TouchPhase::Began;
        else if (!p.down)
            t.phase = TouchPhase::Ended;
        else
            t.phase = t.deltaPosition == Vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        touches_.push_back(t);
    }
    // A finger is forgotten once its lift has been shown and it has not touched again since.
    std::erase_if(fingers_,
                  [](const PointerState& p) { return !p.down && !p.edge && p.pending.empty(); });
}

}  // namespace vk
