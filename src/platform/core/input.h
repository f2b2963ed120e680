#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/input_edges.h"
#include "platform/core/space.h"

namespace vk {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger as the current frame sees it. Positions are screen pixels from the top-left
// corner, y down (the convention of the camera rays and the UI layout).
struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};  // since the previous frame; zero when it began
    TouchPhase phase = TouchPhase::Began;
};

// Named axes and buttons, fingers and the mouse, which the window client and scenario scripts
// both feed. What arrives between two frames becomes visible at the next frame's start; a
// press and release that both arrive before one frame are seen as down for one frame and up
// in the next, so a quick tap is never lost.
class Input {
  public:
    static constexpr int kMousePointer = -1;
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;

    // A value that is not a number or infinite reads as 0, so it cannot spread into positions.
    float GetAxis(std::string_view name) const;
    void SetAxis(std::string_view name, float value);

    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    void SetButton(std::string_view name, bool held);

    // The state of a pointer: the mouse (kMousePointer; `down` is its main button) or a finger
    // (id 0 and up). Refused (false) for other ids and for positions that are not finite.
    bool SetPointer(int id, float x, float y, bool down);

    // Fingers touching this frame, plus those lifted this frame (phase Ended), in the order
    // they first touched.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }
    // nullptr when there is no such index.
    const Touch* GetTouch(int index) const;

    Vec2 mousePosition() const { return mouse_.position; }
    bool GetMouseButton() const { return mouse_.down; }
    bool GetMouseButtonDown() const { return mouse_.down && mouse_.edge; }
    bool GetMouseButtonUp() const { return !mouse_.down && mouse_.edge; }

    // Whether the pointer (a finger of this frame, or the mouse once it has been seen) lies over
    // a widget that catches touches. The engine installs the test; without one, or for a
    // pointer it does not know, the answer is false.
    bool IsPointerOverUI(int pointerId = kMousePointer) const;
    void SetUiHitTest(std::function<bool(float x, float y)> test) { uiHitTest_ = std::move(test); }

    // The screen the pointer positions are on; the reference layout size until the client sets
    // its own. A size without area is refused and the old one kept.
    void SetScreenSize(float width, float height);
    float screenWidth() const { return screenWidth_; }
    float screenHeight() const { return screenHeight_; }

    // Start of each frame: last frame's edges expire and the next waiting ones show.
    void BeginFrame();

  private:
    struct ButtonSample {
        bool down = false;
    };
    struct ButtonState {
        bool held = false;
        bool edge = false;
        EdgeQueue<ButtonSample> pending;
    };
    struct PointerSample {
        bool down = false;
        Vec2 position{0.0f};
    };
    struct PointerState {
        int id = 0;
        bool seen = false;  // has shown at least one frame
        bool down = false;
        bool edge = false;
        Vec2 position{0.0f};
        Vec2 previous{0.0f};
        EdgeQueue<PointerSample> pending;
    };
    static void Advance(PointerState& p);
    PointerState* Finger(int id);

    // A few names each, read many times a frame: short lists searched in place.
    const ButtonState* Button(std::string_view name) const;
    std::vector<std::pair<std::string, float>> axes_;
    std::vector<std::pair<std::string, ButtonState>> buttons_;
    std::vector<PointerState> fingers_;  // in order of first touch
    PointerState mouse_;
    std::vector<Touch> touches_;
    std::function<bool(float, float)> uiHitTest_;
    float screenWidth_ = kReferenceWidth;
    float screenHeight_ = kReferenceHeight;
};

}  // namespace vk
