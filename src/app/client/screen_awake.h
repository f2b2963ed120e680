#pragma once

namespace vk {

class Log;

// Keeps the screen from dimming or locking while the game runs: on X11 the screen saver's
// timer is reset every half minute; elsewhere one log line says it cannot be held off. Never
// fails the game.
class ScreenAwake {
  public:
    explicit ScreenAwake(Log& log);
    ~ScreenAwake();
    ScreenAwake(const ScreenAwake&) = delete;
    ScreenAwake& operator=(const ScreenAwake&) = delete;
    // Once a frame with the window's clock in seconds.
    void Tick(double now);
    bool active() const { return display_ != nullptr; }

  private:
    void* display_ = nullptr;  // an X11 display connection, when there is one
    double nextReset_ = 0.0;
};

}  // namespace vk
