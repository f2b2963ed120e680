#pragma once

#include <string>
#include <unordered_map>

namespace vk {

// Named axes and buttons that the window client and scenario scripts both feed.
class Input {
  public:
    float GetAxis(const std::string& name) const;
    void SetAxis(const std::string& name, float value) { axes_[name] = value; }

    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    void SetButton(const std::string& name, bool held);

    // Start of each frame: edges seen last frame expire.
    void BeginFrame();

  private:
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
        bool pendingDown = false;
        bool pendingUp = false;
    };
    std::unordered_map<std::string, float> axes_;
    std::unordered_map<std::string, ButtonState> buttons_;
};

}  // namespace vk
