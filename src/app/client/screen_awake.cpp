#include "app/client/screen_awake.h"

#include "platform/base/log.h"

#ifdef VK_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace vk {

namespace {

// Screen savers wait minutes; a reset every half minute holds off the shortest of them.
constexpr double kResetEvery = 30.0;

}  // namespace

ScreenAwake::ScreenAwake(Log& log) {
#ifdef VK_HAVE_X11
    // A connection of our own to the display the window is on: the saver's timer is the
    // server's, whichever client resets it.
    display_ = XOpenDisplay(nullptr);
#endif
    if (display_) {
        log.Info("vaultkeeper: keeping the screen awake while the game runs");
    } else {
        log.Warning("vaultkeeper: this desktop offers no way to keep the screen awake");
    }
}

ScreenAwake::~ScreenAwake() {
#ifdef VK_HAVE_X11
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
#endif
}

void ScreenAwake::Tick(double now) {
    if (!display_ || now < nextReset_) return;
    nextReset_ = now + kResetEvery;
#ifdef VK_HAVE_X11
    XResetScreenSaver(static_cast<Display*>(display_));
    XFlush(static_cast<Display*>(display_));
#endif
}

}  // namespace vk
