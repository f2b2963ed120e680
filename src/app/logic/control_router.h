#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/virtual_stick.h"
#include "platform/core/space.h"

namespace vk {

class Button;
class GameObject;
class Input;
class Scene;

// The keys the game listens to; the window maps its own key codes onto these.
enum class AppKey {
    Forward,  // W, Up
    Back,     // S, Down
    Left,     // A, Left
    Right,    // D, Right
    Sprint,   // Shift
    Action,   // E, Space: the action button
    Pick,     // Q: holds the pick button
    Drop,     // F: holds the drop button
    Pause,    // Esc
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Erase,    // Backspace: the terminal's erase key
    Confirm,  // Enter: the terminal's confirm key
};

// The client's input layer: turns pointer and key events into what the game reads, the same
// way for the mouse, a finger and a script.
//   - A pointer that goes down on the joystick drives "Horizontal"/"Vertical".
//   - One that goes down on a widget goes to the nearest Button (or Slider) at or above the
//     topmost widget hit there: pointer down and up, and a click when it comes up on the same
//     pressable button. Holding `SprintBtn` holds the input button "Sprint".
//   - Anywhere else it drags the look: "Mouse X"/"Mouse Y" for the follow camera.
//   - Keys move (WASD/arrows), sprint, and press the HUD's buttons and the terminal's digits.
// The mouse counts as finger 0 as well, as a phone reports a touch both ways.
// Events wait in a queue and reach the game in Apply, right before the frame they belong to.
// Axes are only written when the player's own controls change them, so a script's `axis`
// stays as the script set it.
class ControlRouter {
  public:
    // Look drag: a drag across the whole reference width turns the camera about 180 degrees at
    // the default sensitivity; across the whole height it tilts it about 90.
    static constexpr float kLookXPerPixel = 0.78f;
    static constexpr float kLookYPerPixel = 0.035f;

    enum class Target { None, Widget, Button, Slider, Stick, Look };

    explicit ControlRouter(Input& input);

    // The window's size in pixels; also what the game's hit tests and rays use.
    void SetScreen(float width, float height);
    float screenWidth() const { return screenW_; }
    float screenHeight() const { return screenH_; }

    // From the window (or a script): a pointer's state; a move is the same `down` again.
    void QueuePointer(int pointer, Vec2 at, bool down);
    void QueueKey(AppKey key, bool down);
    // Clears holds, the stick and the drags (the window lost focus).
    void ReleaseAll(Scene* scene);

    // Hands the waiting events to the game and writes the axes: once a frame before it steps.
    void Apply(Scene* scene);

    const VirtualStick& stick() const { return stick_; }
    bool looking() const { return lookPointer_.has_value(); }
    // Where the last pointer that went down landed (for tests and the inspector).
    Target lastTarget() const { return lastTarget_; }
    const std::string& lastTargetName() const { return lastTargetName_; }

    // The Button a click at a pixel would reach, or nullptr.
    static Button* ButtonAt(Scene& scene, Vec2 at, float screenW, float screenH);
    // The pressable button whose label reads `label` among the shown widgets, or nullptr.
    static Button* FindLabelledButton(Scene& scene, const std::string& label, float screenW,
                                      float screenH);

  private:
    struct Event {
        bool isKey = false;
        int pointer = 0;
        Vec2 at{0.0f};
        bool down = false;
        AppKey key = AppKey::Forward;
    };
    struct Held {
        std::uint64_t objectId = 0;
        bool slider = false;
        std::string inputButton;  // the input button it stands for, if any
    };

    void HandlePointer(Scene* scene, const Event& e);
    void PointerDown(Scene& scene, int pointer, Vec2 at);
    void PointerUp(Scene& scene, int pointer, Vec2 at);
    void HandleKey(Scene* scene, AppKey key, bool down);
    void HoldWidget(Scene& scene, int holder, GameObject& object);
    void ReleaseHeld(Scene& scene, int holder, std::optional<Vec2> at, bool mayClick = true);
    void DragSlider(Scene& scene, const Held& held, Vec2 at);
    void ClickButton(Button& button);
    void WriteAxis(const std::string& name, float value);
    void WriteAxes();

    Input& input_;
    float screenW_ = 1920.0f;
    float screenH_ = 1080.0f;
    std::vector<Event> queue_;
    std::map<int, bool> pointerDown_;
    std::map<int, Vec2> pointerAt_;
    std::map<int, Held> held_;  // by pointer, or by a key's holder id
    VirtualStick stick_;
    std::optional<int> lookPointer_;
    Vec2 lookDelta_{0.0f};
    std::map<AppKey, bool> keys_;
    std::map<std::string, float> written_;
    Target lastTarget_ = Target::None;
    std::string lastTargetName_;
};

}  // namespace vk
