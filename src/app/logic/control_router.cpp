/*
 * Queued pointer and key events become widget presses, stick movement, look drags and input axes
 * here. Apply drains the queue in order, compares each event with the stored pointer or key state
 * to find presses and releases, and writes the axes once at the end. Presses on widgets are
 * remembered in held_, which pointers and keys share under different ids, so ReleaseHeld can
 * finish both in the same way. Events that arrive with no scene still update the stored state and
 * the Input object, but reach no widget.
 */
#include "app/logic/control_router.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"

namespace vk {
namespace {

constexpr const char* kStickWidget = "Joystick";

// HUD buttons that stand for an input button while held (content/README.md: SprintBtn).
struct HeldInput {
    const char* widget;
    const char* button;
};
constexpr std::array<HeldInput, 1> kHeldInputs{{{"SprintBtn", "Sprint"}}};

// Keys that work a HUD button as a pointer on it would; the first one pressable wins.
struct KeyWidget {
    AppKey key;
    std::array<const char*, 2> widgets;
};
constexpr std::array<KeyWidget, 4> kKeyWidgets{{
    {AppKey::Action, {"actionBTN", nullptr}},
    {AppKey::Pick, {"DepositPick", nullptr}},
    {AppKey::Drop, {"DepositDrop", nullptr}},
    // Esc closes the pause menu when it is open, and opens it otherwise.
    {AppKey::Pause, {"pausePopup/Window/ResumeBtn", "PauseBtn"}},
}};

// Labels of the terminal's erase and confirm keys.
constexpr std::array<const char*, 6> kEraseLabels{"C", "<", "Del", "DEL", "Delete", "Clear"};
constexpr std::array<const char*, 6> kConfirmLabels{"OK", "Ok", "Enter", "Done", "Submit", "Next"};

// Gives a key an id for held_ well below the small numbers used for fingers: Pick is the
// enumerator with value 6, so its holder is -106.
int KeyHolder(AppKey key) {
    return -100 - static_cast<int>(key);
}

// The search starts at the object itself and climbs through its parents. A disabled component does
// not stop it, so an enabled one higher up can still take the press.
template <class T>
T* HandlerAbove(GameObject* object) {
    for (GameObject* o = object; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (T* t = o->GetComponent<T>(); t && t->enabled()) return t;
    }
    return nullptr;
}

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\n");
    return s.substr(b, e - b + 1);
}

// A button's label: its own Text, or the first Text among its children.
const Text* LabelOf(const GameObject& object) {
    if (const Text* t = object.GetComponent<Text>()) return t;
    // Only direct children are searched, and inactive ones are passed over so that a hidden
    // caption does not name the button.
    for (const Transform* child : object.transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        if (const Text* t = child->gameObject().GetComponent<Text>()) return t;
    }
    return nullptr;
}

}  // namespace

ControlRouter::ControlRouter(Input& input) : input_(input) {}

void ControlRouter::SetScreen(float width, float height) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // sizes; the last good size then stays in use.
    if (!(width > 0.0f) || !(height > 0.0f)) return;
    screenW_ = width;
    screenH_ = height;
    input_.SetScreenSize(width, height);
}

void ControlRouter::QueuePointer(int pointer, Vec2 at, bool down) {
    // A position that is not finite would spread into the hit tests and the summed look drag, so
    // it is stopped before it enters the queue.
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
    Event e;
    e.pointer = pointer;
    e.at = at;
    e.down = down;
    queue_.push_back(e);
}

void ControlRouter::QueueKey(AppKey key, bool down) {
    Event e;
    e.isKey = true;
    e.key = key;
    e.down = down;
    queue_.push_back(e);
}

// Lifts the pointers in Input at their last known positions and ends the holds without clicking.
// The axes are not written here: the next Apply finds the stick and keys idle and brings the axes
// this class had moved back to zero.
void ControlRouter::ReleaseAll(Scene* scene) {
    queue_.clear();
    for (auto& [pointer, down] : pointerDown_) {
        if (!down) continue;
        const Vec2 at = pointerAt_[pointer];
        input_.SetPointer(pointer, at.x, at.y, false);
        if (pointer == Input::kMousePointer) input_.SetPointer(0, at.x, at.y, false);
        down = false;
    }
    if (scene) {
        // The ids are copied first because ReleaseHeld erases from held_, which would break a loop
        // running over that map.
        std::vector<int> holders;
        for (const auto& [holder, held] : held_) holders.push_back(holder);
        for (int holder : holders) ReleaseHeld(*scene, holder, std::nullopt, false);
    }
    held_.clear();
    for (auto& [key, down] : keys_) down = false;
    input_.SetButton("Sprint", false);
    input_.SetButton("Cancel", false);
    stick_.Cancel();
    lookPointer_.reset();
    lookDelta_ = Vec2(0.0f);
}

void ControlRouter::Apply(Scene* scene) {
    std::vector<Event> events;
    // Swapping the queue out means that an event queued while these are being handled waits for
    // the next Apply and cannot invalidate this loop.
    events.swap(queue_);
    for (const Event& e : events) {
        if (e.isKey)
            HandleKey(scene, e.key, e.down);
        else
            HandlePointer(scene, e);
    }
    WriteAxes();
}

void ControlRouter::HandlePointer(Scene* scene, const Event& e) {
    const bool was = pointerDown_[e.pointer];
    // The old position has to be read before it is overwritten below. A pointer seen for the first
    // time uses its own position, so its first step has zero length.
    const Vec2 before = pointerAt_.count(e.pointer) ? pointerAt_[e.pointer] : e.at;
    pointerDown_[e.pointer] = e.down;
    pointerAt_[e.pointer] = e.at;
    input_.SetPointer(e.pointer, e.at.x, e.at.y, e.down);
    if (e.pointer == Input::kMousePointer) input_.SetPointer(0, e.at.x, e.at.y, e.down);
    if (!scene) return;

    if (e.down && !was) {
        PointerDown(*scene, e.pointer, e.at);
    } else if (!e.down && was) {
        PointerUp(*scene, e.pointer, e.at);
    } else if (e.down) {
        stick_.Move(e.pointer, e.at);
        if (lookPointer_ == e.pointer) lookDelta_ += e.at - before;
        if (auto it = held_.find(e.pointer); it != held_.end() && it->second.slider)
            DragSlider(*scene, it->second, e.at);
    }
}

// The order decides who gets the pointer: the joystick is offered it before the hit test, so it
// can win over a widget drawn on top of it, and the look drag gets only what hits no widget.
void ControlRouter::PointerDown(Scene& scene, int pointer, Vec2 at) {
    lastTargetName_.clear();
    GameObject* stickObject = scene.Find(kStickWidget);
    if (stickObject && stickObject->activeInHierarchy() &&
        stick_.TryBegin(pointer, at, ResolveRect(*stickObject, screenW_, screenH_))) {
        lastTarget_ = Target::Stick;
        lastTargetName_ = kStickWidget;
        return;
    }
    GameObject* hit = HitTestUI(scene, at.x, at.y, screenW_, screenH_);
    if (!hit) {
        // The first pointer keeps the look until it is lifted; a second one on empty space does
        // not take it over.
        if (!lookPointer_) lookPointer_ = pointer;
        lastTarget_ = Target::Look;
        return;
    }
    lastTarget_ = Target::Widget;
    lastTargetName_ = hit->Path();
    // A Button anywhere up the chain is chosen before a Slider is looked for. If neither is found
    // the widget still absorbs the press, so the camera does not turn.
    if (Button* button = HandlerAbove<Button>(hit)) {
        lastTarget_ = Target::Button;
        lastTargetName_ = button->gameObject().Path();
        HoldWidget(scene, pointer, button->gameObject());
    } else if (Slider* slider = HandlerAbove<Slider>(hit)) {
        lastTarget_ = Target::Slider;
        lastTargetName_ = slider->gameObject().Path();
        HoldWidget(scene, pointer, slider->gameObject());
        // The slider jumps to the pressed point at once, without waiting for a move. HoldWidget
        // must run first, since it fills the entry read here.
        DragSlider(scene, held_[pointer], at);
    }
}

void ControlRouter::PointerUp(Scene& scene, int pointer, Vec2 at) {
    stick_.End(pointer);
    // Only the pointer is forgotten; movement already summed in lookDelta_ still reaches the axes
    // at the end of this Apply.
    if (lookPointer_ == pointer) lookPointer_.reset();
    ReleaseHeld(scene, pointer, at);
}

void ControlRouter::HoldWidget(Scene& scene, int holder, GameObject& object) {
    (void)scene;
    Held held;
    // The object is kept by id and looked up again later, so a widget destroyed while held leaves
    // no dangling pointer.
    held.objectId = object.id();
    if (Button* button = object.GetComponent<Button>()) {
        // A button that refuses the press gets no held_ entry, so the matching release finds
        // nothing and cannot click.
        if (!button->PointerDown()) return;
        for (const HeldInput& h : kHeldInputs) {
            if (object.name == h.widget) {
                held.inputButton = h.button;
                input_.SetButton(h.button, true);
            }
        }
    } else if (object.GetComponent<Slider>()) {
        held.slider = true;
    } else {
        return;
    }
    held_[holder] = held;
}

void ControlRouter::ReleaseHeld(Scene& scene, int holder, std::optional<Vec2> at, bool mayClick) {
    auto it = held_.find(holder);
    if (it == held_.end()) return;
    const Held held = it->second;
    // The entry is removed before the button is told, so a handler that leads back here cannot
    // release the same hold twice.
    held_.erase(it);
    // This comes before the object lookup so that the input button is let go even when its widget
    // no longer exists.
    if (!held.inputButton.empty()) input_.SetButton(held.inputButton, false);
    GameObject* object = scene.FindById(held.objectId);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button || held.slider) return;
    button->PointerUp();
    if (!mayClick) return;
    // A click is a release over the same button; a key's release always counts.
    const bool over = !at || ButtonAt(scene, *at, screenW_, screenH_) == button;
    // Pressability is asked again because it may have changed while the button was held.
    if (over && button->IsPressable()) button->Press();
}

// Turns the pointer's place across the slider into a value: with the left edge at 100, a width of
// 200 and a range of 0 to 10, x = 150 gives t = 0.25 and a value of 2.5. Positions beyond either
// end are clamped, and a reversed range still grows from left to right.
void ControlRouter::DragSlider(Scene& scene, const Held& held, Vec2 at) {
    GameObject* object = scene.FindById(held.objectId);
    Slider* slider = object ? object->GetComponent<Slider>() : nullptr;
    if (!slider) return;
    const ScreenRect r = ResolveRect(*object, screenW_, screenH_);
    // Keeps a zero or NaN width out of the division below.
    if (!(r.width > 0.0f)) return;
    const float t = std::clamp((at.x - r.x) / r.width, 0.0f, 1.0f);
    const float lo = std::min(slider->minValue, slider->maxValue);
    const float hi = std::max(slider->minValue, slider->maxValue);
    slider->SetValueFromUser(lo + (hi - lo) * t);
}

// A whole press in one call, for keys that act on going down and keep no held_ entry.
void ControlRouter::ClickButton(Button& button) {
    if (!button.PointerDown()) return;
    button.PointerUp();
    if (button.IsPressable()) button.Press();
}

void ControlRouter::HandleKey(Scene* scene, AppKey key, bool down) {
    // The previous state filters out key repeat: a second down without an up changes nothing
    // below.
    const bool was = keys_[key];
    keys_[key] = down;
    if (key == AppKey::Sprint && down != was) input_.SetButton("Sprint", down);
    // Esc is also the back key the menus ask for.
    if (key == AppKey::Pause && down != was) input_.SetButton("Cancel", down);
    if (!scene || down == was) return;

    for (const KeyWidget& kw : kKeyWidgets) {
        if (kw.key != key) continue;
        if (!down) {
            // The widget is found by the key's holder id and not by going through the names again,
            // since the first pressable one may have changed since the key went down.
            ReleaseHeld(*scene, KeyHolder(key), std::nullopt);
            return;
        }
        for (const char* name : kw.widgets) {
            if (!name) continue;
            GameObject* object = scene->Find(name);
            Button* button = object ? object->GetComponent<Button>() : nullptr;
            if (button && button->IsPressable()) {
                HoldWidget(*scene, KeyHolder(key), *object);
                return;
            }
        }
        return;
    }
    if (!down) return;
    std::vector<std::string> labels;
    if (key >= AppKey::Digit0 && key <= AppKey::Digit9) {
        // Relies on Digit0 to Digit9 being consecutive in the enum: Digit3 gives "3".
        labels.push_back(std::to_string(static_cast<int>(key) - static_cast<int>(AppKey::Digit0)));
    } else if (key == AppKey::Erase) {
        labels.assign(kEraseLabels.begin(), kEraseLabels.end());
    } else if (key == AppKey::Confirm) {
        labels.assign(kConfirmLabels.begin(), kConfirmLabels.end());
    }
    // The order of the labels is their priority: if both "C" and "Del" are on show, Erase clicks
    // "C" and stops.
    for (const std::string& label : labels) {
        if (Button* button = FindLabelledButton(*scene, label, screenW_, screenH_)) {
            ClickButton(*button);
            return;
        }
    }
}

// Writes only changes. The values 0, 1, 1, 0, 0 lead to two writes, the 1 and the first 0 after
// it, and from then on the axis is left alone until it moves again.
void ControlRouter::WriteAxis(const std::string& name, float value) {
    auto it = written_.find(name);
    if (it != written_.end() && it->second == value) return;
    if (it == written_.end() && value == 0.0f) return;  // never touched: leave it to others
    written_[name] = value;
    input_.SetAxis(name, value);
}

void ControlRouter::WriteAxes() {
    Vec2 move(0.0f);
    if (stick_.active()) {
        move = stick_.value();
    } else {
        auto held = [&](AppKey k) { return keys_[k] ? 1.0f : 0.0f; };
        // Opposite keys cancel out. Two keys at right angles give (1, 1), which is shortened to
        // about (0.71, 0.71) so that diagonal movement is no faster.
        move = Vec2(held(AppKey::Right) - held(AppKey::Left),
                    held(AppKey::Forward) - held(AppKey::Back));
        if (glm::length(move) > 1.0f) move = glm::normalize(move);
    }
    WriteAxis("Horizontal", move.x);
    WriteAxis("Vertical", move.y);

    // Drags are measured on the reference canvas, so a turn feels the same on any window.
    const float scale = CanvasScale(screenW_, screenH_);
    const Vec2 d = scale > 0.0f ? lookDelta_ / scale : Vec2(0.0f);
    // Each drag counts for one frame only; without the reset the camera would go on turning while
    // the pointer rests.
    lookDelta_ = Vec2(0.0f);
    WriteAxis("Mouse X", d.x * kLookXPerPixel);
    WriteAxis("Mouse Y", -d.y * kLookYPerPixel);
}

// Uses the same hit test and climb as PointerDown, so a release over a button's child still counts
// as over the button. Whether it is pressable is left to the caller.
Button* ControlRouter::ButtonAt(Scene& scene, Vec2 at, float screenW, float screenH) {
    GameObject* hit = HitTestUI(scene, at.x, at.y, screenW, screenH);
    return hit ? HandlerAbove<Button>(hit) : nullptr;
}

Button* ControlRouter::FindLabelledButton(Scene& scene, const std::string& label, float screenW,
                                          float screenH) {
    Button* found = nullptr;
    // The topmost one wins, as a tap would reach it.
    ForEachWidget(scene, screenW, screenH, [&](GameObject& o, const ScreenRect&) {
        Button* b = o.GetComponent<Button>();
        if (!b || !b->IsPressable()) return;
        const Text* text = LabelOf(o);
        // A later match replaces an earlier one, so the result depends on widgets being visited
        // from bottom to top. The whole trimmed label must match: "10" is not found for "1".
        if (text && Trimmed(text->text) == label) found = b;
    });
    return found;
}

}  // namespace vk
